// Pictures of the merge window, its error report and the about window for the documentation,
// not a check: run with
//   test_gui --gtest_also_run_disabled_tests --gtest_filter='DocsScreenshots.*'
// It writes docs/merge-*.png and docs/about-*.png into the source tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/app/Session.h"
#include "gui/about/TInfoForm.h"
#include "gui/logfile/TOv4ZusammenfuegenFehlerBerichtForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

// Shows each window with sample data, gives it time to paint and saves a grab of it as PNG. The
// merge window and its report are taken in two languages, the about window once. The path is
// joined from adjacent literals, so ORVANE4_SOURCE_DIR has to be defined by the build as a string
// literal.
const QString Docs = QStringLiteral(ORVANE4_SOURCE_DIR "/docs/");

// Being exposed does not mean being fully painted, hence the extra wait. A failed ASSERT leaves
// just this function, so the remaining pictures are still tried.
void Save(QWidget& widget, const QString& name) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(150);
    EXPECT_TRUE(widget.grab().save(Docs + name));
}

}  // namespace

TEST(DocsScreenshots, DISABLED_WriteDocsPictures) {
    // Saving a picture does not create missing folders.
    QDir().mkpath(Docs);
    QTemporaryDir dir;
    QStringList files;
    // Two logs share the module SWM 1042 and the third belongs to SWM 1077. "kaputt.ov4" is named
    // but not written, so the list also holds a file that cannot be opened.
    files << LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Nordfeld 2024-05a.ov4")),
                                           "SWM 1042;Nordfeld;2.3.9.5;4.1.5.11;1.5", 1, 10)
          << LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Nordfeld 2024-05b.ov4")),
                                           "SWM 1042;Nordfeld;2.4.0.0;4.1.5.11;1.5", 8, 14)
          << LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Suedfeld 2024-05.ov4")),
                                           "SWM 1077;Suedfeld;2.4.0.0;4.1.5.11;1.5", 1, 31)
          << dir.filePath(QStringLiteral("kaputt.ov4"));
    for (const char* language : {"de", "uk"}) {
        Session session;
        session.Settings().Sprache = QString::fromLatin1(language);
        TOv4ZusammenfuegenForm form(session, nullptr);
        form.SetStepPause(0);
        form.resize(900, 420);
        form.show();
        form.AddFiles(files);
        // Selects the second row, which has to exist by the time AddFiles returns.
        form.ListViewDateien()->setCurrentItem(form.ListViewDateien()->topLevelItem(1));
        Save(form, QStringLiteral("merge-window-%1.png").arg(QString::fromLatin1(language)));

        // The figures are given by hand, so the picture does not depend on a merge being run.
        TOv4ZusammenfuegenFehlerBerichtForm report(
            session,
            {{QStringLiteral("WP Nordfeld 2024-05a.ov4"), 10, 0},
             {QStringLiteral("WP Nordfeld 2024-05b.ov4"), 14, 2}},
            nullptr);
        Save(report,
             QStringLiteral("merge-error-report-%1.png").arg(QString::fromLatin1(language)));
    }
    TInfoForm info(QStringLiteral("Info über Orvane 4"), nullptr);
    Save(info, QStringLiteral("about-window.png"));
}
