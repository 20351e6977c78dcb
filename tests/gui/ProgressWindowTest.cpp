// The progress windows: elapsed time from the first moment, the gear drawn smoothly, and what a
// readout says while the module is silent or cannot be reached.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>

#include "core/app/Formats.h"
#include "gui/app/MainForm.h"
#include "gui/module/TBetriebsprotokollDatenAuslesenProgressForm.h"
#include "gui/module/TDatenAuslesenProgressForm.h"
#include "gui/widgets/GearAnimation.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/SimProcess.h"

using GuiTest::MessageWatcher;
using GuiTest::WriteConfig;

// The test's clock starts before the form is built, so the time it measures can't be shorter than
// the form's own. That is what makes the lower bound of 1000 ms below hold without a tolerance.
TEST(ProgressWindows, ElapsedTimeShowsAtOnceAndTurnsWithTheSecond) {
    QElapsedTimer clock;
    clock.start();
    ProgressFormBase form(QStringLiteral("TDatenAuslesenProgressForm"), QStringLiteral("de"),
                          {true, false, "BitBtnAbbrechen"}, nullptr);
    EXPECT_EQ(form.TimeText(), QStringLiteral("00:00:00"));
    form.show();
    // The limit of 5 s is far above the 1.6 s allowed below, so a late tick normally fails there
    // with its measured time and not here as a plain timeout.
    ASSERT_TRUE(
        GuiTest::WaitUntil([&] { return form.TimeText() != QStringLiteral("00:00:00"); }, 5000));
    // Read before the text is checked, so that the check's own time isn't counted.
    const qint64 turned = clock.elapsed();
    // The first text after zero has to be one second; a display that jumped to 00:00:02 would fail
    // here.
    EXPECT_EQ(form.TimeText(), QStringLiteral("00:00:01"));
    // Never early; a tick that waits a whole second more would turn at about 2 s.
    EXPECT_GE(turned, 1000);
    EXPECT_LT(turned, 1600);
}

TEST(ProgressWindows, GearIsDrawnWithSmoothEdgesAndTurns) {
    // Without the animation's file there would be no frame to judge, so the test stops here with a
    // clear cause.
    ASSERT_FALSE(GearAnimation::FindFile().isEmpty());
    GearAnimation gear;
    gear.Start();
    EXPECT_TRUE(gear.IsPlaying());
    const QImage first = gear.Frame();
    int opaque = 0, partial = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            // Fully transparent pixels, alpha 0, count in neither sum; they are the background
            // around the gear.
            const int alpha = qAlpha(first.pixel(x, y));
            if (alpha == 255) ++opaque;
            if (alpha > 0 && alpha < 255) ++partial;
        }
    // More than a third of the frame must be solid: at 90 by 90 pixels that would be more than
    // 2700 of 8100. An empty image fails too, as 0 is not greater than 0.
    EXPECT_GT(opaque, first.width() * first.height() / 3);
    // An edge drawn with coverage, not a staircase of whole pixels.
    EXPECT_GT(partial, 100);
    // Images are compared by content, so one changed pixel is enough to show that the animation
    // moves.
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return gear.Frame() != first; }, 2000));
    gear.Stop();
    EXPECT_FALSE(gear.IsPlaying());
}

// The simulator accepts the connection but stays silent when asked to identify itself, so the
// readout runs into its timeout and tries again. The test follows the notice in the progress
// window and cancels at the second attempt.
TEST(ProgressWindows, ReadoutTellsWhichAttemptItIsOnWhileTheModuleIsSilent) {
    SimProcess sim = SimProcess::Tcp(
        {QStringLiteral("--generate"), QStringLiteral("2"), QStringLiteral("--identify-silent")});
    ASSERT_TRUE(sim.Started());
    WriteConfig(sim.ConfigLines());
    TMainForm form({QStringLiteral("/debug")});
    // Set on the form's live settings, after it was built from the configuration, so that the
    // first attempt gives up after a short wait.
    MainFormProbe(form).Settings().TimeOutTCP =
        1;  // the file allows 60 s at least; the test has no minute
    MessageWatcher watcher;
    QStringList notices;
    // The watcher calls this again and again while a modal window is open, so the function has to
    // cope with seeing the same state many times.
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* progress = qobject_cast<TDatenAuslesenProgressForm*>(modal);
        // Once the window is closing, later calls are ignored; otherwise a second click or a
        // further notice could slip in after the cancel.
        if (!progress || progress->IsClosing()) return;
        // A notice is noted only when it differs from the last one. The first is noted even when
        // empty, which is why the expected list starts with an empty string.
        if (notices.isEmpty() || notices.last() != progress->NoticeText())
            notices << progress->NoticeText();
        // Comes after the noting above, so the notice that triggers the cancel is itself in the
        // list.
        if (progress->NoticeText().contains(QStringLiteral("2 von 5")))
            progress->CancelButton()->click();
    });
    // Returns only when the readout has ended, so the notices are complete on the next line.
    MainFormProbe(form).BitBtnProAuslesenClick();
    EXPECT_EQ(notices, (QStringList{QString(), QStringLiteral("keine Antwort — Versuch 2 von 5")}));
    // A cancel by the user is no failure and brings up no message box.
    EXPECT_TRUE(watcher.Messages().empty());
    form.close();
}

TEST(ProgressWindows, ReadoutMessagesSayWhyTheLinkFailed) {
    // A port where nothing listens: taken from a server that is closed again.
    QTcpServer server;
    // Port 0 lets the system pick a free port, so the test doesn't depend on a fixed one.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // Has to be read before close(), since a server that no longer listens reports port 0.
    const QByteArray closedPort = QByteArray::number(server.serverPort());
    server.close();

    // Two kinds of failure: this text stands for a link that was tried and failed, the next for
    // settings with which no link is tried at all.
    const QString lost = QStringLiteral("Die Verbindung zum Modul wurde unterbrochen.");
    const QString refused = QStringLiteral(
        "Mit diesen Kommunikationseinstellungen kann nicht ausgelesen werden (Einstellungen › "
        "Kommunikation). Die Daten im Fenster bleiben erhalten.");
    const QString noAddress = QStringLiteral(
        "Grund: Es ist keine IP-Adresse eingestellt (Einstellungen › Kommunikation).");
    struct Case {
        const char* name;
        QByteArray config;
        std::vector<std::pair<QString, QString>> messages;  // text, detail
    };
    // The first two cases fail on the settings alone: an empty address, and 70000, which lies
    // above the highest port 65535. The last two have valid settings and fail only on connecting,
    // so they also name the address and port.
    const std::vector<Case> cases = {
        {"no address",
         "[Kommunikation]\r\nKomAktiv=tcp\r\nIP=\r\nPort=2001\r\n",
         {{refused, noAddress}}},
        {"bad port",
         "[Kommunikation]\r\nKomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=70000\r\n",
         {{refused, QStringLiteral("Grund: Der Port „70000“ ist ungültig (1 bis 65535).")}}},
        {"connection refused",
         "[Kommunikation]\r\nKomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=" + closedPort + "\r\n",
         {{lost, QStringLiteral("Grund: Verbindung abgelehnt – unter 127.0.0.1, Port ") +
                     QString::fromLatin1(closedPort) +
                     QStringLiteral(" nimmt niemand Verbindungen an.")}}},
        {"connection refused, English",
         "[Sprache]\r\nSprache=uk\r\n[Kommunikation]\r\nKomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=" +
             closedPort + "\r\n",
         {{QStringLiteral("The connection to the module was interrupted."),
           QStringLiteral("Reason: connection refused — nothing accepts connections at "
                          "127.0.0.1, port ") +
               QString::fromLatin1(closedPort) + u'.'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the form is built, so that the form starts with this case's settings and
        // language.
        WriteConfig(c.config);
        TMainForm form({QStringLiteral("/debug")});
        MessageWatcher watcher;
        MainFormProbe(form).BitBtnProAuslesenClick();
        std::vector<std::pair<QString, QString>> seen;
        for (const auto& m : watcher.Messages()) seen.emplace_back(m.text, m.detail);
        // Comparing whole lists also catches a message shown twice or an extra one.
        EXPECT_EQ(seen, c.messages);
        form.close();
    }
}

TEST(ProgressWindows, ReadoutShowsHowFarThroughTheRangeItIsBesideTheCount) {
    // The simulator falls silent partway, so the readout stops at some date inside the range and
    // the window can be examined there.
    SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                      QStringLiteral("--start"), QStringLiteral("01.06.2021"),
                                      QStringLiteral("--silence-after"), QStringLiteral("2")});
    ASSERT_TRUE(sim.Started());
    WriteConfig(sim.ConfigLines());
    TMainForm form({QStringLiteral("/debug")});
    MainFormProbe(form).Settings().TimeOutTCP = 1;
    const QDate from(2021, 6, 1);
    MainFormProbe(form).SetDatumVon(from);
    MainFormProbe(form).SetDatumBis(QDate(2021, 6, 10));
    MessageWatcher watcher;
    QString date;
    // Start values that no bar of this range can have; if the bar is never read, the checks at the
    // end fail.
    int value = -1, maximum = -1;
    bool besideCount = false;
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* progress = qobject_cast<TDatenAuslesenProgressForm*>(modal);
        if (!progress || progress->IsClosing()) return;
        const auto day = Formats::ParseDate(progress->DateText().toLatin1().toStdString());
        // No date is shown until the first data has arrived; the next call looks again.
        if (!day) return;
        // With no bar found, the readout is still cancelled below. The date then stays empty and
        // the assertion after the click reports it, instead of the readout running on.
        if (auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("ProgressBarZeitraum"))) {
            date = progress->DateText();
            value = bar->value();
            maximum = bar->maximum();
            const QWidget* count = progress->findChild<QLabel*>(QStringLiteral("LabelDaten"));
            // Two spans overlap when each starts above the other's end: a bar from 100 to 120 and
            // a count from 105 to 118 do, a bar from 130 to 150 doesn't. So the two stand side by
            // side, not one below the other.
            besideCount = bar->isVisible() && bar->geometry().top() < count->geometry().bottom() &&
                          count->geometry().top() < bar->geometry().bottom();
            // Days count from 1: for 3 June, daysTo gives 2 and the bar must show 3. While the
            // date is already ahead of the bar, nothing is cancelled and the next call compares
            // again.
            if (value != from.daysTo(*day) + 1) return;  // the bar follows on the next report
        }
        progress->CancelButton()->click();
    });
    MainFormProbe(form).BitBtnProAuslesenClick();
    ASSERT_FALSE(date.isEmpty()) << "no bar for the range";
    // Both ends count, so 1 to 10 June makes 10 days.
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(value, from.daysTo(*Formats::ParseDate(date.toLatin1().toStdString())) + 1);
    EXPECT_TRUE(besideCount);
    form.close();
}

// The operating-log readout has the same bar beside the count, measured against its range.
TEST(ProgressWindows, OperatingLogReadoutShowsTheRangeBarBesideTheCount) {
    WriteConfig({});
    ReadoutOptions options;
    options.From = QDate(2021, 6, 1);
    options.To = QDate(2021, 6, 10);
    options.Settings.IP = QStringLiteral("127.0.0.1");
    options.Settings.Port = QStringLiteral("1");  // nothing listens: the readout ends at once
    QList<TBetriebsprotokoll> entries;
    OperatingLogModuleDetails details;
    MessageWatcher watcher;
    // Built directly from the options, without a main window; the entries and details it is given
    // are declared before it and so outlive it.
    TBetriebsprotokollDatenAuslesenProgressForm progress(options, entries, details, nullptr);
    progress.show();
    EXPECT_EQ(progress.RangeMaximum(), 10);
    // No entry has been read yet, so the bar stands before the first day, at 0 and not at 1.
    EXPECT_EQ(progress.RangeValue(), 0);
    auto* bar = progress.findChild<QProgressBar*>(QStringLiteral("ProgressBarZeitraum"));
    // Stops the test before the bar is dereferenced below.
    ASSERT_NE(bar, nullptr);
    const QWidget* count = progress.findChild<QLabel*>(QStringLiteral("LabelDaten"));
    EXPECT_TRUE(bar->geometry().top() < count->geometry().bottom() &&
                count->geometry().top() < bar->geometry().bottom());
    progress.CancelButton()->click();
}
