// The readout command of the main window with its checks, its progress window and the RAW
// window, against the simulated module.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "core/module/EventLogReadout.h"
#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/module/TDatenAuslesenProgressForm.h"
#include "gui/module/TRAWmodeForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/SimProcess.h"

using GuiTest::MessageWatcher;
using GuiTest::WriteConfig;

namespace {

// Three days, both ends included. The form's date fields and the readout without a window share
// them, so the two results can be compared.
const QDate First(2021, 6, 1);
const QDate Last(2021, 6, 3);

// Keeps only the main texts, so the tests that use it don't depend on icons or details.
QStringList Texts(const std::vector<GuiTest::SeenMessage>& messages) {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

// Gives the table rows with positions counted from 1. The tests use them as the old log that a
// refused readout must keep and a successful one must replace.
void FillSomeRows(TMainForm& form, int count) {
    for (int i = 1; i <= count; ++i) {
        LogRecord r;
        r.Position = i;
        r.HiddenEreignis = 5;
        MainFormProbe(form).MemData().Append(r);
    }
}

}  // namespace

TEST(MainFormReadout, ChecksBeforeTheReadoutLeaveTheLogAlone) {
    struct Case {
        const char* name;
        const char* transport;
        QDate from, to;
        QMessageBox::StandardButton answer;
        QStringList messages;
    };
    // The first case is reversed by a single day, the smallest step. In the second, Yes would let
    // the serial question pass, so the lone range message shows that the range is checked first.
    // The third starts and ends on the same day and gets as far as the question, so a range of one
    // day is accepted.
    const std::vector<Case> cases = {
        {"reversed range over tcp",
         "tcp",
         Last,
         Last.addDays(-1),
         QMessageBox::Ok,
         {QStringLiteral("Datum 'Vom' muss kleiner sein als Datum 'Bis zum'.")}},
        {"reversed range over com asks nothing",
         "com",
         Last,
         First,
         QMessageBox::Yes,
         {QStringLiteral("Datum 'Vom' muss kleiner sein als Datum 'Bis zum'.")}},
        {"serial link, module not ready",
         "com",
         First,
         First,
         QMessageBox::No,
         {QStringLiteral("Ist das Modul bereit zum Senden?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(QByteArray("[Kommunikation]\r\nComPort=ttyS9\r\nKomAktiv=") + c.transport +
                    "\r\n");
        TMainForm form({QStringLiteral("/debug")});
        FillSomeRows(form, 3);
        // Taken after the rows are filled in, as the state that has to be the same after the
        // click.
        const QString header = MainFormProbe(form).HeaderLine();
        MainFormProbe(form).SetDatumVon(c.from);
        MainFormProbe(form).SetDatumBis(c.to);
        // Answers each message box with the case's button, so the click below can't block waiting
        // for a user.
        MessageWatcher watcher(c.answer);
        MainFormProbe(form).BitBtnProAuslesenClick();
        EXPECT_EQ(Texts(watcher.Messages()), c.messages);
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
        EXPECT_EQ(MainFormProbe(form).HeaderLine(), header);
        form.close();
    }
}

// Settings with which no readout can start (a port of 70000 kept in Config.ini) are found before
// anything is emptied: the message names the bad one, and the rows and header line stay.
TEST(MainFormReadout, BadLinkSettingsAreNamedBeforeAnythingIsEmptied) {
    struct Case {
        const char* name;
        QByteArray config;
        const char* language;
        QString reason;
    };
    // Each case breaks one setting, and for a serial link the COM port is the one examined. The
    // reasons are written out in full, so a change to a translated text shows up here.
    const std::vector<Case> cases = {
        {"port out of range", "KomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=70000\r\n", "de",
         QStringLiteral("Grund: Der Port „70000“ ist ungültig (1 bis 65535).")},
        {"port out of range, English", "KomAktiv=tcp\r\nIP=127.0.0.1\r\nPort=70000\r\n", "uk",
         QStringLiteral("Reason: the port \"70000\" is not valid (1 to 65535).")},
        {"bad address, Danish", "KomAktiv=tcp\r\nIP=10.0.0.300\r\nPort=2001\r\n", "dk",
         QStringLiteral("Årsag: IP-adressen \"10.0.0.300\" er ugyldig.")},
        {"no address", "KomAktiv=tcp\r\nIP=\r\nPort=2001\r\n", "de",
         QStringLiteral(
             "Grund: Es ist keine IP-Adresse eingestellt (Einstellungen › Kommunikation).")},
        {"no serial device", "KomAktiv=com\r\nComPort=\r\n", "de",
         QStringLiteral("Grund: Es ist kein COM-Port eingestellt.")},
        {"unknown link", "KomAktiv=modem\r\n", "uk",
         QStringLiteral("Reason: the active link \"modem\" is neither tcp nor com.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's lines follow directly after the section header, so they have to be keys of
        // that section and not start with a header of their own.
        WriteConfig(QByteArray("[Sprache]\r\nSprache=") + c.language + "\r\n[Kommunikation]\r\n" +
                    c.config);
        TMainForm form({QStringLiteral("/debug")});
        FillSomeRows(form, 3);
        // A module name makes the header line specific to the old log; if the readout cleared the
        // identity, the comparison below would notice.
        MainFormProbe(form).Identity().ModuleName = QStringLiteral("ZM 7");
        MainFormProbe(form).RebuildHeaderLine();
        const QString header = MainFormProbe(form).HeaderLine();
        MessageWatcher watcher(QMessageBox::Yes);
        MainFormProbe(form).BitBtnProAuslesenClick();
        // Ends the test unless there is exactly one message, since the next line takes the first
        // element.
        ASSERT_EQ(watcher.Messages().size(), 1u);
        const GuiTest::SeenMessage& message = watcher.Messages()[0];
        EXPECT_EQ(message.icon, QMessageBox::Warning);
        // Looked up in the form's own texts because the cases run in three languages; the detail
        // below is compared with a fixed text instead.
        EXPECT_EQ(message.text,
                  MainFormProbe(form).Texts().Lookup(QStringLiteral("strMsgEinstellungen")));
        EXPECT_EQ(message.detail, c.reason);
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), 3);
        EXPECT_EQ(MainFormProbe(form).HeaderLine(), header);
        form.close();
    }
}

TEST(MainFormReadout, ReadsTheSimulatorIntoTheTableAndShowsTheRawWindow) {
    SimProcess sim = SimProcess::Tcp({QStringLiteral("--generate"), QStringLiteral("10"),
                                      QStringLiteral("--start"), QStringLiteral("01.06.2021"),
                                      QStringLiteral("--name"), QStringLiteral("ZM 0815")});
    ASSERT_TRUE(sim.Started());
    // The same readout without a window gives the rows the window must show, row for row.
    LogTable reference;
    ModuleIdentity referenceIdentity;
    ReadoutOptions options;
    options.Settings.IP = QStringLiteral("127.0.0.1");
    options.Settings.Port = QString::number(sim.Port());
    options.From = First;
    options.To = Last;
    EventLogReadout headless(options, reference, referenceIdentity);
    // Runs to its end before the form starts, so the two readouts use the simulator one after the
    // other.
    ASSERT_EQ(headless.Run(), ReadoutResult::Finished);
    const qsizetype expected = reference.RowCount();
    // With no rows the comparisons below would hold without proving anything.
    ASSERT_GT(expected, 0);

    WriteConfig(sim.ConfigLines());
    TMainForm form({QStringLiteral("/debug")});
    // Old rows that the readout has to remove. If they stayed, the row count would be two too
    // high.
    FillSomeRows(form, 2);
    MainFormProbe(form).SetRawMode(true);
    MainFormProbe(form).SetDatumVon(First);
    MainFormProbe(form).SetDatumBis(Last);
    // Held by pointer so that it can be ended before the second watcher, which has to give another
    // answer, takes over.
    auto watcher = std::make_unique<MessageWatcher>();
    QString rawTrace, rawRecords;
    int rawWindows = 0;
    watcher->OnOtherModal([&](QWidget* modal) {
        if (auto* raw = qobject_cast<TRAWmodeForm*>(modal)) {
            ++rawWindows;
            // Both texts are copied before close(), and the close is needed because the modal
            // window would otherwise hold up the click below.
            rawTrace = raw->TraceText();
            rawRecords = raw->RecordText();
            raw->close();
        }
    });
    MainFormProbe(form).BitBtnProAuslesenClick();
    EXPECT_TRUE(watcher->Messages().empty());
    watcher.reset();
    // Guards the loop: with fewer rows than expected, Record(i) would be asked for a row that
    // doesn't exist.
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), expected);
    for (qsizetype i = 0; i < expected; ++i)
        ASSERT_EQ(MainFormProbe(form).MemData().Record(i), reference.Record(i)) << i;
    EXPECT_EQ(MainFormProbe(form).Identity(), referenceIdentity);
    EXPECT_EQ(MainFormProbe(form).MemData().Position(0), 1);
    // The grid must show the new rows as well; a correct table behind an old view isn't enough.
    EXPECT_EQ(MainFormProbe(form).Grid()->ShownRowCount(), expected);
    EXPECT_EQ(MainFormProbe(form).Identity().ModuleName, QStringLiteral("ZM 0815"));
    EXPECT_TRUE(MainFormProbe(form).HeaderLine().startsWith(
        QStringLiteral("Schattenwurfmodul: ZM 0815    ")))
        << MainFormProbe(form).HeaderLine().toStdString();
    EXPECT_EQ(rawWindows, 1);
    EXPECT_TRUE(rawTrace.contains(QStringLiteral("1#$84")));
    // Empty parts are skipped, so a line break at the end of the text doesn't count as one more
    // record.
    EXPECT_EQ(rawRecords.split(u'\n', Qt::SkipEmptyParts).size(),
              MainFormProbe(form).RawRecordLines().size());
    // Keeps the comparison above from passing with 0 on both sides.
    EXPECT_FALSE(MainFormProbe(form).RawRecordLines().isEmpty());
    // The rows read are not saved yet: closing asks first.
    MessageWatcher ask(QMessageBox::Cancel);
    // Cancel keeps the window open, so close() returns false, and the unsaved rows must still be
    // there afterwards.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Texts(ask.Messages()),
              QStringList{MainFormProbe(form).Texts().Lookup(QStringLiteral("strMsgUngesichert"))});
    EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), expected);
}

TEST(MainFormReadout, FailuresAreReportedOnceAndCancelSendsTheAbortCommand) {
    enum class Stop { None, Button, CloseBox };  // once rows have arrived
    struct Case {
        const char* name;
        QStringList simArgs;
        Stop stop;
        QStringList messages;
        bool rowsKept;
    };
    const QString lost = QStringLiteral("Die Verbindung zum Modul wurde unterbrochen.");
    // An unknown protocol gives two messages, its own and then the lost link, and leaves no rows.
    // A link that breaks later keeps the rows read so far, as does a stop by the user, which gives
    // no message.
    const std::vector<Case> cases = {
        {"link closed in the middle of a block",
         {QStringLiteral("--disconnect-after"), QStringLiteral("2")},
         Stop::None,
         {lost},
         true},
        {"unknown protocol",
         {QStringLiteral("--protocol"), QStringLiteral("1.9")},
         Stop::None,
         {QStringLiteral("Unbekanntes Protokoll gefunden.\nBitte aktuallisieren Sie Orvane 4."),
          lost},
         false},
        {"cancel while the module is silent",
         {QStringLiteral("--silence-after"), QStringLiteral("2"), QStringLiteral("--verbose")},
         Stop::Button,
         {},
         true},
        {"close box while the module is silent",
         {QStringLiteral("--silence-after"), QStringLiteral("2"), QStringLiteral("--verbose")},
         Stop::CloseBox,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProcess sim =
            SimProcess::Tcp(QStringList{QStringLiteral("--generate"), QStringLiteral("10"),
                                        QStringLiteral("--start"), QStringLiteral("01.06.2021")} +
                            c.simArgs);
        ASSERT_TRUE(sim.Started());
        WriteConfig(sim.ConfigLines());
        TMainForm form({QStringLiteral("/debug")});
        MainFormProbe(form).SetDatumVon(First);
        MainFormProbe(form).SetDatumBis(Last);
        MessageWatcher watcher;
        int lostReports = -1;
        watcher.OnOtherModal([&](QWidget* modal) {
            auto* progress = qobject_cast<TDatenAuslesenProgressForm*>(modal);
            if (!progress) return;
            // Updated on each call, before the checks that may return early, so it holds the last
            // count seen even while the window is closing.
            lostReports = progress->ConnectionLostReports();
            // Waits until the count has left 0, so the stop comes only after rows have arrived, as
            // rowsKept expects.
            if (c.stop == Stop::None || progress->CountText() == QStringLiteral("0") ||
                progress->IsClosing())
                return;
            if (c.stop == Stop::Button)
                progress->CancelButton()->click();
            else
                progress->close();
        });
        MainFormProbe(form).BitBtnProAuslesenClick();
        EXPECT_EQ(Texts(watcher.Messages()), c.messages);
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount() > 0, c.rowsKept);
        EXPECT_LE(lostReports, 1);
        if (c.stop != Stop::None) {
            // The link is closed either way; only the button sends the abort command first.
            EXPECT_TRUE(GuiTest::WaitUntil([&] { return sim.Log().contains("-- client gone"); }))
                << sim.Log().toStdString();
            // Checked only after the log shows the client gone. The abort command is sent before
            // the link closes, so by then it must be there; an earlier look could miss it.
            EXPECT_EQ(sim.Log().contains("102#$182"), c.stop == Stop::Button)
                << sim.Log().toStdString();
        }
        form.close();
    }
}

TEST(ProgressWindows, ElapsedTimeIsShownAsHoursMinutesSeconds) {
    // 3725 s is 1 x 3600 + 2 x 60 + 5, so 01:02:05. Hours don't wrap at a day and may take three
    // digits, as 100 hours show.
    const std::vector<std::pair<qint64, const char*>> cases = {
        {0, "00:00:00"}, {65, "00:01:05"}, {3725, "01:02:05"}, {100 * 3600, "100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ProgressFormBase::ElapsedText(seconds), QString::fromLatin1(text)) << seconds;
}
