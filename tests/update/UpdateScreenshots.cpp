// Pictures of the update dialog for the documentation, not a check: run under a display with
//   test_update --gtest_also_run_disabled_tests --gtest_filter='UpdateScreenshots.*'
// It writes docs/update-*.png into the source tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "core/app/Session.h"
#include "gui/update/TUpdatesVorhandenForm.h"

namespace {

TEST(UpdateScreenshots, DISABLED_WriteDocsPictures) {
    const QString docs = QStringLiteral(ORVANE4_SOURCE_DIR "/docs/");
    QDir().mkpath(docs);
    const struct {
        const char* language;
        bool found;
        const char* file;
    } pictures[] = {
        {"de", true, "update-found-de.png"},
        {"uk", true, "update-found-uk.png"},
        {"dk", false, "update-none-dk.png"},
    };
    for (const auto& p : pictures) {
        Session session;
        session.Settings().Sprache = QString::fromLatin1(p.language);
        TUpdatesVorhandenForm form(session,
                                   p.found ? TUpdatesVorhandenForm::KindUpdateGefunden
                                           : TUpdatesVorhandenForm::KindKeinUpdate,
                                   p.found ? QStringLiteral("4.1.6.0") : QStringLiteral("4.1.5.11"),
                                   nullptr);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(docs + QString::fromLatin1(p.file)));
    }
}

}  // namespace
