// The main window: start-up and shutdown with Config.ini, the command line, language switching
// and RAW mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

#include "core/app/EventText.h"
#include "core/app/IniFile.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/logfile/LogFileWriter.h"
#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/module/TBetriebsprotokollForm.h"
#include "gui/widgets/DateEdit.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/LogRecordBuilder.h"

using GuiTest::MessageWatcher;
using GuiTest::WaitUntil;
using GuiTest::WriteConfig;

namespace {

// Header line expected when all five identity values are unknown in German. It is compared as a
// whole string, so the four blanks between the fields matter as much as the words.
const QString GermanCaption = QString::fromUtf8(
    "Schattenwurfmodul: unbekannt    Standort: unbekannt    Version: unbekannt    "
    "OV Version: unbekannt    Protokoll: unbekannt");

// Opens the config file anew on each call. The window stores its settings when it closes, so call
// this only after form.close() to see what was stored.
IniFile StoredConfig() {
    return IniFile(GuiTest::ConfigPath());
}

// The position also moves the time of day: 3600 * 14 + 30 * 60 is 14:30:00, so position 1 gives
// 14:30:01 and position 25 gives 14:30:25. Rows therefore differ even where their codes are the
// same. An empty `code` makes a row without an event code.
LogRecord Row(int position, std::optional<int> code) {
    return LogRecordBuilder(code)
        .Position(position)
        .Datum(QDate(2021, 6, 4))
        .Uhrzeit(3600 * 14 + 30 * 60 + position)
        .IO(1)
        .WEA(2)
        .WithEventText();
}

// Settles a freshly shown window: its deferred start-up step has run.
void ShowAndSettle(TMainForm& form) {
    // The window has to be shown first, because the start-up step hangs on that. The second pass
    // gives work that the first pass only queued a chance to run before the test looks at the
    // result.
    form.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

// Works in two halves: the values of a window made with an empty config, then the file that this
// window leaves behind after close().
TEST(MainFormStartup, FirstStartWithoutConfigUsesDefaultsAndCloseWritesEveryKey) {
    WriteConfig({});
    // Lives outside the inner block because the widths can be asked only while the grid exists,
    // but are compared with the file after the window is gone.
    std::array<int, GridColumnCount> fitted{};
    {
        // Both dates start at today: the day the window was made, which may end while it is.
        const QDate before = QDate::currentDate();
        TMainForm form({});
        const QDate after = QDate::currentDate();
        EXPECT_EQ(form.size(), QSize(1000, 700));
        EXPECT_EQ(form.pos(), QPoint(0, 0));
        EXPECT_EQ(MainFormProbe(form).Language(), QStringLiteral("de"));
        EXPECT_EQ(MainFormProbe(form).HeaderLine(), GermanCaption);
        EXPECT_FALSE(MainFormProbe(form).Grid()->IsGroupByBoxVisible());
        EXPECT_EQ(MainFormProbe(form).Settings().KomAktiv, QStringLiteral("tcp"));
        EXPECT_EQ(MainFormProbe(form).Settings().TimeOutTCP, 60);
        EXPECT_EQ(MainFormProbe(form).Settings().TimeOutCOM, 20);
        // If midnight falls between the two currentDate() calls, `before` and `after` differ by a
        // day and either one is right. On other runs both are the same date.
        EXPECT_TRUE(MainFormProbe(form).DatumVon() == before ||
                    MainFormProbe(form).DatumVon() == after)
            << MainFormProbe(form).DatumVon().toString(Qt::ISODate).toStdString();
        // Compared with DatumVon instead of today's date, so a change of day during the test
        // cannot make this check fail.
        EXPECT_EQ(MainFormProbe(form).DatumBis(), MainFormProbe(form).DatumVon());
        EXPECT_FALSE(MainFormProbe(form).RawMode());
        EXPECT_EQ(MainFormProbe(form).Identity().ModuleName, QStringLiteral("unbekannt"));
        EXPECT_EQ(form.minimumSize(), QSize(750, 480));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Orvane 4"));
        // Columns left at the default width get one that fits their captions.
        for (int n = 0; n < GridColumnCount; ++n)
            fitted[size_t(n)] = MainFormProbe(form).Grid()->FittedWidth(n);
        // Storing happens here. The fitted widths had to be read before this point, since the
        // block ends right after it and destroys the grid.
        form.close();
    }
    const IniFile ini = StoredConfig();
    // The one key that must be absent: Value() gives a result that tests false when the key is not
    // in the file. Closing the window must not invent an installed-update entry.
    EXPECT_FALSE(ini.Value(QStringLiteral("Update"), QStringLiteral("UpdateInstalliert")));
    // Only the presence of these keys is checked, section by section; a few values follow further
    // down. The row colour keys come from RowColorKeys(), so a marking added there is expected in
    // the file without a change here.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("Sprache"), {QStringLiteral("Sprache")}},
        {QStringLiteral("UpdateServer"),
         {QStringLiteral("ServerAdresse"), QStringLiteral("ServerPort")}},
        {QStringLiteral("Window"),
         {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
          QStringLiteral("Height"), QStringLiteral("FullScreen")}},
        {QStringLiteral("Kommunikation"),
         {QStringLiteral("IP"), QStringLiteral("Port"), QStringLiteral("TimeOutTCP"),
          QStringLiteral("TimeOutCOM"), QStringLiteral("ComPort"), QStringLiteral("KomAktiv")}},
        {QStringLiteral("Filter"), {QStringLiteral("ErweiteterFilter")}},
        {QStringLiteral("RowColors"), RowColorKeys()},
    };
    // The message names section and key, since the failing expression alone would not say which of
    // the many pairs is missing.
    for (const auto& [section, keys] : expected)
        for (const QString& key : keys)
            EXPECT_TRUE(ini.Value(section, key))
                << section.toStdString() << "/" << key.toStdString();
    // Columns are stored under their zero-based number as key. The fallback of -1 keeps a missing
    // key apart from a stored 0, which is the value expected for each column in "Colums".
    for (int n = 0; n < GridColumnCount; ++n) {
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Colums"), QString::number(n), -1), 0);
        // The width written is the fitted one read from the grid before closing, not the default
        // from which the window started.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("ColumsWidth"), QString::number(n), -1),
                  fitted[size_t(n)]);
    }
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Width"), -1), 1000);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sprache"), QStringLiteral("Sprache"), {}),
              QStringLiteral("de"));
}

// Each case writes a config, opens and closes one window, and reads back the listed keys. The
// window is destroyed before the file is read, so nothing carries over from one case to the next
// but the config, which is rewritten each time.
TEST(MainFormStartup, StoredValuesComeBackAtCloseAsTheRulesSay) {
    struct Case {
        const char* name;
        QByteArray config;
        // With Qt::WindowNoState the window is not shown at all. Qt sends the close event to
        // hidden widgets too, so the settings are stored all the same.
        Qt::WindowState show;
        // Section, key and expected text. Only the keys that matter to the case are listed, and
        // they are compared as text because that is how the file holds them.
        std::vector<std::tuple<const char*, const char*, const char*>> stored;
    };
    // Some values change on the way and others must not. A TCP time-out of 5 comes back as 60,
    // while 100000, which is more than the 86400 seconds of a day, stays. Language "fr" becomes
    // "de". A maximised window turns FullScreen from 0 to 1 but keeps the position and size it had
    // before, not those of the screen.
    const std::vector<Case> cases = {
        {"tcp time-out raised",
         "[Kommunikation]\r\nTimeOutTCP=5\r\n",
         Qt::WindowNoState,
         {{"Kommunikation", "TimeOutTCP", "60"}}},
        {"maximised keeps position",
         "[Window]\r\nLeft=10\r\nTop=20\r\nWidth=900\r\nHeight=600\r\nFullScreen=0\r\n",
         Qt::WindowMaximized,
         {{"Window", "FullScreen", "1"},
          {"Window", "Left", "10"},
          {"Window", "Top", "20"},
          {"Window", "Width", "900"},
          {"Window", "Height", "600"}}},
        {"normal window stores its size",
         "[Window]\r\nWidth=900\r\nHeight=600\r\n",
         Qt::WindowNoState,
         {{"Window", "Width", "900"}, {"Window", "Height", "600"}, {"Window", "FullScreen", "0"}}},
        {"tcp time-out above a day kept",
         "[Kommunikation]\r\nTimeOutTCP=100000\r\n",
         Qt::WindowNoState,
         {{"Kommunikation", "TimeOutTCP", "100000"}}},
        {"minimised window stores where it comes back",
         "[Window]\r\nLeft=30\r\nTop=40\r\nWidth=900\r\nHeight=600\r\n",
         Qt::WindowMinimized,
         {{"Window", "FullScreen", "0"},
          {"Window", "Left", "30"},
          {"Window", "Top", "40"},
          {"Window", "Width", "900"},
          {"Window", "Height", "600"}}},
        {"unknown language becomes German",
         "[Sprache]\r\nSprache=fr\r\n",
         Qt::WindowNoState,
         {{"Sprache", "Sprache", "de"}}},
        {"Danish kept",
         "[Sprache]\r\nSprache=dk\r\n",
         Qt::WindowNoState,
         {{"Sprache", "Sprache", "dk"}}},
        {"group-by box and columns",
         "[Filter]\r\nErweiteterFilter=1\r\n[Colums]\r\n3=1\r\n[ColumsWidth]\r\n3=120\r\n"
         "[RowColors]\r\nSonnenaufgang=1\r\n",
         Qt::WindowNoState,
         {{"Filter", "ErweiteterFilter", "1"},
          {"Colums", "3", "1"},
          {"Colums", "4", "0"},
          {"ColumsWidth", "3", "120"},
          {"RowColors", "Sonnenaufgang", "1"},
          {"RowColors", "Sonnenuntergang", "0"}}},
        {"serial link and address kept",
         "[Kommunikation]\r\nKomAktiv=com\r\nComPort=COM3\r\nIP=10.0.0.1\r\nPort=2000\r\n",
         Qt::WindowNoState,
         {{"Kommunikation", "KomAktiv", "com"},
          {"Kommunikation", "ComPort", "COM3"},
          {"Kommunikation", "IP", "10.0.0.1"},
          {"Kommunikation", "Port", "2000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.config);
        {
            // The debug switch keeps the start timer from running, so nothing but the config and
            // the window state shapes what is stored.
            TMainForm form({QStringLiteral("/debug")});
            if (c.show == Qt::WindowMaximized) form.showMaximized();
            if (c.show == Qt::WindowMinimized) {
                form.showMinimized();
                // Where some systems say a minimised window is.
                form.move(-32000, -32000);
            }
            // Lets the change to maximised or minimised and the move reach the window before it
            // closes; otherwise it could store a state that is not yet up to date.
            QCoreApplication::processEvents();
            form.close();
        }
        const IniFile ini = StoredConfig();
        // A missing key reads as an empty string. No expected value is empty, so a key that was
        // not written fails here as well.
        for (const auto& [section, key, value] : c.stored)
            EXPECT_EQ(ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), {}),
                      QString::fromLatin1(value))
                << section << "/" << key;
    }
}

// The window is never shown, so these checks prove that the stored settings are applied while it
// is being constructed.
TEST(MainFormStartup, StoredSettingsReachTheWindow) {
    WriteConfig(
        "[Sprache]\r\nSprache=uk\r\n[Filter]\r\nErweiteterFilter=1\r\n"
        "[Kommunikation]\r\nKomAktiv=com\r\nTimeOutCOM=7\r\n");
    TMainForm form({});
    EXPECT_EQ(MainFormProbe(form).Language(), QStringLiteral("uk"));
    EXPECT_TRUE(MainFormProbe(form).Grid()->IsGroupByBoxVisible());
    EXPECT_EQ(MainFormProbe(form).Settings().KomAktiv, QStringLiteral("com"));
    EXPECT_EQ(MainFormProbe(form).Settings().TimeOutCOM, 7);
    // The placeholder for a missing location is already in the stored language here; with German
    // stored it would be "unbekannt".
    EXPECT_EQ(MainFormProbe(form).Identity().Location, QStringLiteral("unknown"));
    EXPECT_TRUE(MainFormProbe(form).HeaderLine().startsWith(
        QStringLiteral("Shadow impact module: unknown")));
    // findChild looks the entry up by object name and gives null if there is none, so the ASSERT
    // has to come before the pointer is used.
    auto* filter = form.findChild<QAction*>(QStringLiteral("BarButtonErweiteterFilter"));
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->isChecked());
    // The ampersand is Qt's mark for the keyboard mnemonic and is part of the text, so it has to
    // be in the expected string.
    EXPECT_EQ(filter->text(), QStringLiteral("&Expanded filter"));
    form.close();
}

TEST(MainFormCommands, OperatingLogOpensWithTheWindowsRange) {
    WriteConfig("[Kommunikation]\r\nKomAktiv=tcp\r\n");
    TMainForm form({QStringLiteral("/debug")});
    // The range is set in the main window only. The test passes if the operating log window takes
    // both dates over when it opens.
    MainFormProbe(form).SetDatumVon(QDate(2022, 7, 1));
    MainFormProbe(form).SetDatumBis(QDate(2022, 7, 19));
    auto* command = form.findChild<QAction*>(QStringLiteral("BarButtonBetriebsprotokoll"));
    ASSERT_TRUE(command);
    ASSERT_TRUE(command->isEnabled());
    // Both start as invalid dates. If the callback below does not find the window, they stay
    // invalid and the comparisons at the end fail.
    QDate von;
    QDate bis;
    // Queued before trigger(), because trigger() does not return until the modal window is closed.
    // The callback then runs inside that window's own event loop.
    QTimer::singleShot(0, &form, [&] {
        auto* window = qobject_cast<TBetriebsprotokollForm*>(QApplication::activeModalWidget());
        if (!window) return;
        von = window->DateEditVon()->Date();
        bis = window->DateEditBis()->Date();
        // Ends the modal loop and so lets trigger() return. The dates are copied out first, as the
        // window may be gone afterwards.
        window->reject();
    });
    command->trigger();
    EXPECT_EQ(von, QDate(2022, 7, 1));
    EXPECT_EQ(bis, QDate(2022, 7, 19));
    form.close();
}

// Runs three start-ups: with the switch, with the switch in capitals, and without arguments. Both
// the timer and the number of message boxes must fit each one.
TEST(MainFormCommandLine, DebugSwitchOpensNothingAndStartsNoTimerOtherArgumentsAreFiles) {
    WriteConfig({});
    struct Case {
        QString argument;
        bool debug;
        int messages;  // "cannot open" boxes of the loading window
    };
    // The switch is case-sensitive: "/DEBUG" is taken as a file name, cannot be opened and brings
    // one box. The empty string stands for no argument at all, see the constructor call below.
    const std::vector<Case> cases = {
        {QStringLiteral("/debug"), true, 0},
        {QStringLiteral("/DEBUG"), false, 1},
        {QString(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // Made before the window, so that it is in place for a box that comes up during start-up.
        MessageWatcher watcher;
        TMainForm form(c.argument.isEmpty() ? QStringList() : QStringList{c.argument});
        auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerStart"));
        ASSERT_TRUE(timer);
        ShowAndSettle(form);
        // Waits for at least the expected number of boxes, for the timer where one should run, and
        // for the last modal window to go. With "/debug" there is nothing to wait for, so the
        // condition can hold at once; ShowAndSettle has already given the timer its chance to
        // start.
        ASSERT_TRUE(WaitUntil([&] {
            return int(watcher.Messages().size()) >= c.messages && (c.debug || timer->isActive()) &&
                   !QApplication::activeModalWidget();
        }));
        EXPECT_EQ(MainFormProbe(form).DebugMode(), c.debug);
        EXPECT_EQ(timer->isActive(), !c.debug);
        // The wait above accepts more boxes than expected; this exact count is what catches a
        // surplus one. It is an ASSERT because the first message is read next.
        ASSERT_EQ(int(watcher.Messages().size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(watcher.Messages()[0].text,
                      QString::fromUtf8("Die Datei konnte nicht geöffnet werden."));
            // The name is kept even though the file could not be opened.
            EXPECT_EQ(MainFormProbe(form).LoadFileName(), c.argument);
        }
        EXPECT_TRUE(MainFormProbe(form).MemData().IsEmpty());
        form.close();
    }
}

// Builds a log file with the program's own writer, passes its path as the only argument, and
// checks that rows, identity and header line arrive without a message.
TEST(MainFormCommandLine, LogFileArgumentIsLoadedAtStart) {
    WriteConfig({});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.ov4"));
    LogTable table;
    // Each third position gets code 2 and the others code 5, so positions 3, 6 and so on up to 24
    // carry the second event.
    for (int i = 1; i <= 25; ++i) table.Append(Row(i, i % 3 == 0 ? 2 : 5));
    ModuleIdentity identity{QStringLiteral("ZM 4711"),  QString::fromUtf8("Süderfeld"),
                            QStringLiteral("3.0.0.17"), QStringLiteral("4.1.5.11"),
                            QStringLiteral("1.5"),      5};
    TranslationTable texts(QStringLiteral("LogTexts"));
    // Everything below depends on a complete file, so the test stops here if saving did not
    // finish.
    ASSERT_EQ(SaveLogFile(path, table, identity, texts).outcome, SaveOutcome::Complete);

    MessageWatcher watcher;
    TMainForm form({path});
    ShowAndSettle(form);
    // The row count alone is not enough: the rows may be in the table while the loading window is
    // still open. Both conditions together mean that loading is over.
    ASSERT_TRUE(WaitUntil([&] {
        return MainFormProbe(form).MemData().RowCount() == 25 && !QApplication::activeModalWidget();
    }));
    EXPECT_TRUE(watcher.Messages().empty());
    EXPECT_EQ(MainFormProbe(form).LoadFileName(), path);
    EXPECT_EQ(MainFormProbe(form).Identity().Location, QString::fromUtf8("Süderfeld"));
    EXPECT_EQ(MainFormProbe(form).HeaderLine(),
              QString::fromUtf8("Schattenwurfmodul: ZM 4711    Standort: Süderfeld    Version: "
                                "3.0.0.17    OV Version: 4.1.5.11    Protokoll: 1.5"));
    // Record() counts from zero, so index 2 is position 3, the first row with code 2. The two
    // leading blanks belong to the event text.
    EXPECT_EQ(MainFormProbe(form).MemData().Record(2).Ereignis, QStringLiteral("  Schattenwurf"));
    EXPECT_EQ(MainFormProbe(form).Grid()->ShownRowCount(), 25);
    form.close();
}

// Fills the table directly, switches through three languages and compares everything that carries
// translated text after each switch.
TEST(MainFormLanguage, SwitchRewritesCaptionsHeaderPlaceholdersAndEveryRow) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    // Two codes that have a text, one that has none (99) and one row without a code. Together they
    // cover each way an event text can come out.
    for (auto code : {std::optional<int>(5), std::optional<int>(2), std::optional<int>(99),
                      std::optional<int>()})
        MainFormProbe(form).MemData().Append(
            Row(int(MainFormProbe(form).MemData().RowCount()) + 1, code));
    // The only identity value that is set. It must pass through each switch unchanged while the
    // four placeholders around it are translated.
    MainFormProbe(form).Identity().FirmwareVersion = QStringLiteral("3.0.0.17");
    auto* datei = form.findChild<QMenu*>(QStringLiteral("BarSubItemDatei"));
    auto* auslesen = form.findChild<QWidget*>(QStringLiteral("BitBtnProAuslesen"));
    ASSERT_TRUE(datei && auslesen);

    struct Step {
        QString language;
        QString menu;
        // One text per row, in the order of the codes above. A code without a text shows its
        // number, "  99", and a row without a code keeps just the two blanks.
        QStringList events;
        QString header;
    };
    // The order matters: the window starts in German, so each step has to replace the placeholders
    // left by the step before, and the last one leads back to German. In Danish the menu is
    // expected in English, while event 2 and the header line are Danish.
    const std::vector<Step> steps = {
        {QStringLiteral("dk"),
         QStringLiteral("&File"),
         {QStringLiteral("  Start WTG"), QStringLiteral("  Skyggekast"), QStringLiteral("  99"),
          QStringLiteral("  ")},
         QStringLiteral("Skyggekastmodul: ukendt    Lokalisiering: ukendt    Version: 3.0.0.17    "
                        "OV Version: ukendt    Protokol: ukendt")},
        {QStringLiteral("uk"),
         QStringLiteral("&File"),
         {QStringLiteral("  Start WTG"), QStringLiteral("  Shadow impact"), QStringLiteral("  99"),
          QStringLiteral("  ")},
         QStringLiteral(
             "Shadow impact module: unknown    Location: unknown    Version: 3.0.0.17    "
             "OV Version: unknown    Protocol: unknown")},
        {QStringLiteral("de"),
         QStringLiteral("&Datei"),
         {QStringLiteral("  Start WEA"), QStringLiteral("  Schattenwurf"), QStringLiteral("  99"),
          QStringLiteral("  ")},
         QStringLiteral(
             "Schattenwurfmodul: unbekannt    Standort: unbekannt    Version: 3.0.0.17    "
             "OV Version: unbekannt    Protokoll: unbekannt")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language.toStdString());
        MainFormProbe(form).SwitchLanguage(step.language);
        EXPECT_EQ(MainFormProbe(form).Settings().Sprache, step.language);
        EXPECT_EQ(datei->title(), step.menu);
        EXPECT_EQ(MainFormProbe(form).HeaderLine(), step.header);
        // Four rows, one for each code appended above. The "<null>" fallback tells a field without
        // a value apart from a text of blanks, which would look much the same in a failure
        // message.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(MainFormProbe(form)
                          .MemData()
                          .Text(row, LogField::Ereignis)
                          .value_or(QStringLiteral("<null>")),
                      step.events[row])
                << row;
        // The numeric code stays in its own field beside the text. It must survive each switch,
        // since the shown text alone would not lead back to it for the next language.
        EXPECT_EQ(MainFormProbe(form).MemData().Int(0, LogField::HiddenEreignis), 5);
    }
    // Only exact placeholders are replaced; a module that calls itself "unknown" too.
    MainFormProbe(form).Identity().ModuleName = QStringLiteral("unknown");
    // Begins with the placeholder but is not equal to it, so it has to stay as it is.
    MainFormProbe(form).Identity().Location = QStringLiteral("unknown place");
    // The window is already German after the last step. The English placeholder is still replaced,
    // so the replacement does not depend on which language was set before.
    MainFormProbe(form).SwitchLanguage(QStringLiteral("de"));
    EXPECT_EQ(MainFormProbe(form).Identity().ModuleName, QStringLiteral("unbekannt"));
    EXPECT_EQ(MainFormProbe(form).Identity().Location, QStringLiteral("unknown place"));
    form.close();
    EXPECT_EQ(StoredConfig().ReadString(QStringLiteral("Sprache"), QStringLiteral("Sprache"), {}),
              QStringLiteral("de"));
}

// RAW mode is seen in three places at once: the flag, the label and the menu entry for test data.
// Each click is followed by a check that all three agree.
TEST(MainFormRawMode, CtrlAltClickOnFreeBackgroundTogglesRawModeOnly) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    ShowAndSettle(form);
    auto* label = form.findChild<QLabel*>(QStringLiteral("LabelRAWmode"));
    auto* header = form.findChild<QLabel*>(QStringLiteral("LabelID"));
    auto* shape = form.findChild<QWidget*>(QStringLiteral("ShapeProtokoll"));
    auto* testdaten = form.findChild<QAction*>(QStringLiteral("BarButtonTestdatenLaden"));
    ASSERT_TRUE(label && header && shape && testdaten);
    // A point 30 pixels to the right of the shape, at half its height, converted to window
    // coordinates. The window must have been shown and laid out before this, or the positions
    // would not be the real ones.
    const QPoint free = shape->mapTo(&form, QPoint(shape->width() + 30, shape->height() / 2));
    const QPoint onHeader = header->mapTo(&form, QPoint(5, header->height() / 2));
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

    struct Click {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPoint where;
        bool rawAfter;
    };
    // The clicks build on each other, and `rawAfter` is the state after the click, not whether it
    // toggled. RAW mode starts off, the first click turns it on, the next three must leave it on,
    // and the fifth turns it off. Reordering the list changes the expected values.
    const std::vector<Click> clicks = {
        {"ctrl+alt on background", Qt::LeftButton, ctrlAlt, free, true},
        {"ctrl only", Qt::LeftButton, Qt::ControlModifier, free, true},
        {"right button", Qt::RightButton, ctrlAlt, free, true},
        {"on the header label", Qt::LeftButton, ctrlAlt, onHeader, true},
        {"shift does not matter", Qt::LeftButton, ctrlAlt | Qt::ShiftModifier, free, false},
        {"on again", Qt::LeftButton, ctrlAlt, free, true},
        {"off again", Qt::LeftButton, ctrlAlt, free, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        // QTest sends the click straight to the widget it is given, so the test has to find the
        // widget that a real click would hit. childAt() gives null where only the window itself
        // is, and the point then needs no conversion.
        QWidget* target = form.childAt(c.where);
        QPoint local = c.where;
        if (target) local = target->mapFrom(&form, c.where);
        QTest::mouseClick(target ? target : &form, c.button, c.modifiers, local);
        EXPECT_EQ(MainFormProbe(form).RawMode(), c.rawAfter);
        // isVisible() on a label is true only while its window is shown too, which is another
        // reason why the window was shown first.
        EXPECT_EQ(label->isVisible(), c.rawAfter);
        EXPECT_EQ(testdaten->isVisible(), c.rawAfter);
    }
    form.close();
}

// Clicks the first checkable entry of three menus twice while the menu is open. After each click
// the check mark, the thing it switches and the open menu must all be right.
TEST(MainFormMenus, CheckEntriesToggleOnceAndLeaveTheirMenuOpen) {
    WriteConfig({});
    TMainForm form({QStringLiteral("/debug")});
    ShowAndSettle(form);
    struct Case {
        const char* menu;
        // Asks the grid itself, so an entry whose mark changes without any effect is noticed.
        std::function<bool()> state;  // what the entry switches
    };
    const std::vector<Case> cases = {
        {"BarSubItemAnsicht", [&] { return MainFormProbe(form).Grid()->IsColumnVisible(0); }},
        {"BarSubItemMarkierungen",
         [&] {
             // Counts the enabled markings instead of asking for a certain one. Exactly one must
             // be on after the first click and not one after the second, whichever marking the
             // first entry stands for.
             int on = 0;
             for (int i = 0; i < RowMarkingCount; ++i)
                 on += MainFormProbe(form).Grid()->IsMarkingEnabled(i);
             return on == 1;
         }},
        {"BarSubItemEinstellungen",
         [&] { return MainFormProbe(form).Grid()->IsGroupByBoxVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = form.findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu);
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->isCheckable() && !entry) entry = a;
        ASSERT_TRUE(entry);
        // popup() returns at once, unlike exec(), so the test can go on clicking while the menu is
        // open.
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
        // The entry starts unchecked: the first click must check it and the second uncheck it. If
        // one click toggled twice, the entry would be back in its old state and the comparison
        // would fail.
        for (bool expected : {true, false}) {
            const QRect r = menu->actionGeometry(entry);
            QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
            EXPECT_EQ(entry->isChecked(), expected);
            EXPECT_EQ(c.state(), expected);
            EXPECT_TRUE(menu->isVisible());
        }
        // The menu stays open after the clicks by design, so it has to be closed before the next
        // one pops up.
        menu->close();
    }
    form.close();
}
