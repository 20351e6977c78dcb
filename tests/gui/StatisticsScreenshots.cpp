// Pictures of the statistics windows for the documentation, not a check: run with
//   test_gui --gtest_also_run_disabled_tests --gtest_filter='StatisticsScreenshots.*'
// It writes docs/statistics-*.png into the source tree, in German, English and Danish; with
// ORVANE4_SHOT_DIR and ORVANE4_SHOT_SIZE (1000x700) into that folder at that window size.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <numeric>

#include "core/app/Session.h"
#include "core/log/EventCatalogue.h"
#include "gui/statistics/ShadowCompliancePage.h"
#include "gui/statistics/TStatistikSchattenwurfForm.h"
#include "gui/statistics/TStatistikStandzeitenEreignislistenForm.h"
#include "gui/statistics/TStatistikStandzeitenForm.h"
#include "testlog/LogGenerator.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

// Returns the path with its closing slash, because Save puts the file name directly behind it.
QString Folder() {
    const QString chosen = qEnvironmentVariable("ORVANE4_SHOT_DIR");
    return chosen.isEmpty() ? QStringLiteral(ORVANE4_SOURCE_DIR "/docs/") : chosen + u'/';
}

QSize WindowSize() {
    // An unset variable splits into one empty part and "1000" into one as well, so both give the
    // default size; "1000x700" gives two parts and is used.
    const QStringList parts = qEnvironmentVariable("ORVANE4_SHOT_SIZE").split(u'x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(1100, 680);
}

void Save(QWidget& widget, const QString& name) {
    // Keeps the event loop running for a moment, so that a tab change or a new window is laid out
    // and painted before it is grabbed.
    QTest::qWait(150);
    // A picture that can't be written is reported, but the remaining ones are still made.
    EXPECT_TRUE(widget.grab().save(Folder() + name));
}

}  // namespace

// The DISABLED_ prefix makes GoogleTest skip the case unless disabled tests are asked for. The
// folder is created first, since saving an image doesn't create it.
TEST(StatisticsScreenshots, DISABLED_WriteDocsPictures) {
    QDir().mkpath(Folder());
    for (const char* language : {"de", "uk", "dk"}) {
        // A new session for each language, so no rows or settings carry over from the one before.
        Session session;
        session.Settings().Sprache = QString::fromLatin1(language);
        session.Identity().ModuleName = QStringLiteral("SWM 4711");
        session.Identity().Location = QStringLiteral("Nordfeld");
        LogGeneratorOptions options;
        options.StartDate = QDate(2024, 1, 1);
        // 2024 is a leap year, so 366 days run from 1 January to 31 December.
        options.Days = 366;
        options.Language = QString::fromLatin1(language);
        LogGenerator::FillDays(session.MemData(), options);
        std::vector<qsizetype> rows(size_t(session.MemData().RowCount()));
        // Fills in 0, 1, 2 and so on up to the last row, so the statistics cover the whole log.
        std::iota(rows.begin(), rows.end(), qsizetype(0));
        const QString suffix = QStringLiteral("-%1.png").arg(QString::fromLatin1(language));

        TStatistikSchattenwurfForm shadow(session, rows, nullptr);
        shadow.resize(WindowSize());
        shadow.show();
        // The figures aren't ready as soon as the window is shown; a picture taken before
        // Finished() would lack them.
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return shadow.Finished(); }));
        QTest::qWait(600);
        Save(shadow, QStringLiteral("statistics-shadow") + suffix);
        // Indexes count from 0, so this is the second tab with the second entry of its chooser.
        shadow.Tabs()->setCurrentIndex(1);
        shadow.Chooser()->setCurrentIndex(1);
        Save(shadow, QStringLiteral("statistics-compliance") + suffix);
        shadow.close();

        TStatistikStandzeitenForm downtime(session, rows, nullptr);
        downtime.resize(WindowSize());
        downtime.show();
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return downtime.Finished(); }));
        QTest::qWait(600);
        Save(downtime, QStringLiteral("statistics-downtime") + suffix);
        downtime.Tabs()->setCurrentIndex(1);
        Save(downtime, QStringLiteral("statistics-charts") + suffix);

        TStatistikStandzeitenEreignislistenForm list(session.Language(), nullptr);
        list.SetChooserText(downtime.Chooser()->itemText(0));
        // The title and the events are both taken at index 0 so that they belong together. They
        // come from the downtime window, which is therefore closed only after the list.
        list.SetEvents(downtime.Result().Lists[0].Events);
        list.resize(640, 420);
        list.show();
        Save(list, QStringLiteral("statistics-eventlist") + suffix);
        list.close();
        downtime.close();
    }
}
