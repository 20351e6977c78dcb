// Pictures of the merge window's explanations, the status bar notes, the marked language, the
// readout's range bar and the fleet readout's folder in every language, as a user sees them
// (the whole screen, tooltips and menus included); not a check. Run under a real X server with
//   ORVANE4_SHOTS=<folder> test_gui --gtest_also_run_disabled_tests \
//       --gtest_filter='ComfortScreenshots.*'
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include "core/app/Session.h"
#include "gui/app/MainForm.h"
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "gui/module/TAlleAuslesenForm.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/module/TDatenAuslesenProgressForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogFileTestFiles.h"
#include "tests/support/SimProcess.h"

namespace {

// Saves the whole screen rather than one widget, because tooltips and menus are windows of their
// own. The wait before it keeps handling events, so pending painting gets done, but timers also
// fire meanwhile; callers that run inside a callback must set their step or flag before calling. A
// picture that cannot be saved fails the test without ending it, so the remaining pictures are
// still tried.
void Shoot(const QString& name) {
    QTest::qWait(300);
    const QString folder = qEnvironmentVariable("ORVANE4_SHOTS");
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u'/' + name));
}

}  // namespace

TEST(ComfortScreenshots, DISABLED_Write) {
    if (qEnvironmentVariableIsEmpty("ORVANE4_SHOTS")) GTEST_SKIP();
    QTemporaryDir dir;
    // Files a and b are the same module with overlapping days: a covers 1–10 May and b, with 14
    // days from the 8th, 8–21 May, so 8–10 May are in both. The third file has another module name
    // and location, which brings up the question.
    const QString a =
        LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Nordfeld a.ov4")),
                                      "SWM 1042;Nordfeld;2.3.9.5;4.1.5.11;1.5", 1, 10);
    const QString b =
        LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Nordfeld b.ov4")),
                                      "SWM 1042;Nordfeld;2.4.0.0;4.1.5.11;1.5", 8, 14);
    const QString other =
        LogFileTestFiles::WriteMayLog(dir.filePath(QStringLiteral("WP Suedfeld.ov4")),
                                      "SWM 1077;Suedfeld;2.4.0.0;4.1.5.11;1.5", 1, 31);
    // Only a path; no file is written there, which gives the merge window an entry it cannot read.
    const QString broken = dir.filePath(QStringLiteral("kaputt.ov4"));
    for (const char* code : {"de", "uk", "dk"}) {
        const QString language = QString::fromLatin1(code);
        // Written before the main window is built, so that it starts in this language.
        GuiTest::WriteConfig("[Sprache]\r\nSprache=" + QByteArray(code) + "\r\n");
        TMainForm main({QStringLiteral("/debug")});
        main.resize(1000, 700);
        main.move(0, 0);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // 0 waits for the merge window, 1 means its files are being prepared, 2 waits for the
        // question and 3 for the message boxes that follow. It only moves forward and starts at 0
        // again for each language.
        int step = 0;
        // The merge window is modal and holds up the code below until it closes. The timer keeps
        // firing inside that modal loop and operates the window from there.
        QTimer driver;
        driver.setInterval(50);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* form = qobject_cast<TOv4ZusammenfuegenForm*>(modal); form && step == 0) {
                step = 1;
                form->SetStepPause(0);
                form->AddFiles({a, b, broken});
                auto* merge = form->findChild<QPushButton*>(QStringLiteral("BitBtnZusammenfuegen"));
                // Shown by hand, as no mouse rests on the button; the text is the button's own
                // tooltip, which at this point deals with the unreadable file.
                QToolTip::showText(merge->mapToGlobal(QPoint(10, 10)), merge->toolTip(), merge);
                Shoot(QStringLiteral("merge-faulty-%1.png").arg(language));
                QToolTip::hideText();
                // Entry 2 is the third file added, the unreadable one. It has to go before the
                // merge is started, and the file of the other module takes its place.
                form->ListViewDateien()->topLevelItem(2)->setSelected(true);
                form->BitBtnEntfernenClick();
                form->AddFiles({other});
                step = 2;
                // Later, so that this tick ends before the question waits for the next one.
                QTimer::singleShot(0, form, [form] { form->BitBtnZusammenfuegenClick(); });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == 2) {
                step = 3;
                // The question names the file that differs.
                Shoot(QStringLiteral("merge-question-%1.png").arg(language));
                box->done(QMessageBox::Yes);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == 3) {
                // Confirms whatever boxes come after the question; left open, they would keep the
                // modal call from returning.
                box->done(QMessageBox::Ok);
            }
        });
        driver.start();
        // Comes back once the timer has taken the merge window through all its steps, so the next
        // picture shows the main window with the merged rows.
        MainFormProbe(main).ZusammenfuegenClick();
        Shoot(QStringLiteral("main-duplicates-%1.png").arg(language));
        // The language menu with its mark.
        QMenu* languages = nullptr;
        // The menu is found through an action it contains, the Danish one, so the search does not
        // depend on its translated title.
        for (QMenu* menu : main.findChildren<QMenu*>())
            if (menu->actions().contains(
                    main.findChild<QAction*>(QStringLiteral("BarButtonDansk"))))
                languages = menu;
        ASSERT_TRUE(languages);
        // popup returns at once, whereas exec would block until the menu closes and leave no
        // chance for the picture.
        languages->popup(main.mapToGlobal(QPoint(200, 60)));
        Shoot(QStringLiteral("language-menu-%1.png").arg(language));
        languages->hide();
        main.close();
    }
}

TEST(ComfortScreenshots, DISABLED_WriteReadoutAndFleet) {
    if (qEnvironmentVariableIsEmpty("ORVANE4_SHOTS")) GTEST_SKIP();
    for (const char* code : {"de", "uk", "dk"}) {
        const QString language = QString::fromLatin1(code);
        // The simulator falls silent after a few replies, so the readout cannot finish and its
        // window stays open long enough to be photographed.
        SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("30"),
                                          QStringLiteral("--start"), QStringLiteral("01.06.2021"),
                                          QStringLiteral("--silence-after"), QStringLiteral("3")});
        ASSERT_TRUE(sim.Started());
        // Language and simulator connection go into one write, before the main window is built.
        GuiTest::WriteConfig("[Sprache]\r\nSprache=" + QByteArray(code) + "\r\n" +
                             sim.ConfigLines());
        TMainForm main({QStringLiteral("/debug")});
        main.resize(1000, 700);
        main.move(0, 0);
        main.show();
        MainFormProbe(main).Settings().TimeOutTCP = 1;
        MainFormProbe(main).SetDatumVon(QDate(2021, 6, 1));
        MainFormProbe(main).SetDatumBis(QDate(2021, 6, 30));
        GuiTest::MessageWatcher watcher;
        bool shot = false;
        watcher.OnOtherModal([&](QWidget* modal) {
            auto* progress = qobject_cast<TDatenAuslesenProgressForm*>(modal);
            // Skips other dialogs, a window already closing and a range bar still at zero, which
            // would show no progress. The flag allows one picture per language.
            if (!progress || progress->IsClosing() || shot || progress->RangeValue() < 1) return;
            shot = true;
            Shoot(QStringLiteral("readout-range-%1.png").arg(language));
            // Ends the readout that will get no more answers, which in turn lets the button call
            // below return.
            progress->CancelButton()->click();
        });
        MainFormProbe(main).BitBtnProAuslesenClick();
        main.close();

        QTemporaryDir dir;
        Session session;
        session.Settings().Sprache = language;
        {
            // Run with no modules, so nothing is read; starting it is enough to have the folder
            // remembered. It is destroyed before the second window is built, which then shows that
            // folder.
            TAlleAuslesenForm first(session, {}, QDate(2021, 6, 1), QDate(2021, 6, 30));
            first.SetFolder(dir.filePath(QStringLiteral("Windpark Nord")));
            first.BitBtnAuslesenClick();
            GuiTest::WaitUntil([&] { return !first.IsRunning(); });
        }
        TAlleAuslesenForm later(session, {}, QDate(2021, 6, 1), QDate(2021, 6, 30));
        later.move(0, 0);
        later.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
        Shoot(QStringLiteral("fleet-folder-%1.png").arg(language));
    }
}

// The operating-log window after a readout, at 1000×700: its columns measured to their dates,
// times and captions.
TEST(ComfortScreenshots, DISABLED_WriteOperatingLog) {
    if (qEnvironmentVariableIsEmpty("ORVANE4_SHOTS")) GTEST_SKIP();
    for (const char* code : {"de", "uk", "dk"}) {
        const QString language = QString::fromLatin1(code);
        // A new simulator for each language, declared before the window, so it is destroyed after
        // the window that talks to it.
        SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                          QStringLiteral("--oplog-per-day"), QStringLiteral("3")});
        ASSERT_TRUE(sim.Started());
        Session session;
        // Language and connection are set directly in the session, ahead of the window's
        // construction; no configuration file is written here.
        session.Settings().Sprache = language;
        session.Settings().IP = QStringLiteral("127.0.0.1");
        session.Settings().Port = QString::number(sim.Port());
        TBetriebsprotokollForm window(session, QDate(2021, 1, 2), QDate(2021, 1, 8), nullptr);
        window.resize(1000, 700);
        window.move(0, 0);
        window.show();
        window.BitBtnProAuslesenClick();
        Shoot(QStringLiteral("operating-log-%1.png").arg(language));
        window.close();
    }
}
