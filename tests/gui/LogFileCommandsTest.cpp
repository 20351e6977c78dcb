// "Speichern", "Öffnen" and the hidden test-data import of the main window, after their dialogs.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "gui/app/MainForm.h"
#include "gui/grid/LogGrid.h"
#include "gui/logfile/TSpeichernProgressForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;
using GuiTest::TestData;
using GuiTest::WriteConfig;

// Imports two rows of test data, saves them as a log file and loads that file into the same
// window, then compares rows and header with those before. Between saving and loading, the module
// identity is cleared and the language is switched, so the location can only come from the file
// and the event texts must appear in the new language. The second test feeds missing and damaged
// files to both ways of loading, with a new window for each case, and checks the remaining rows
// and the messages.
TEST(MainFormLogFiles, SavedLogLoadsBackIntoTheSameRowsAndHeader) {
    WriteConfig({});
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("test.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, TestData));
    const QString ov4 = dir.filePath(QStringLiteral("saved.ov4"));

    TMainForm form({QStringLiteral("/debug")});
    MessageWatcher watcher;
    MainFormProbe(form).LoadTestData(csv);
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 2);
    EXPECT_EQ(
        MainFormProbe(form).HeaderLine(),
        QStringLiteral("Schattenwurfmodul: ZM 7    Standort: Nordfeld    Version: 3.0.0.17    "
                       "OV Version: 4.1.5.11    Protokoll: 1.5"));
    // Copies are kept because loading replaces the rows in the table.
    std::vector<LogRecord> before;
    for (qsizetype i = 0; i < MainFormProbe(form).MemData().RowCount(); ++i)
        before.push_back(MainFormProbe(form).MemData().Record(i));
    EXPECT_EQ(before[0].Ereignis, QStringLiteral("  Start WEA"));
    EXPECT_EQ(before[1].Temperatur, -2.5);

    MainFormProbe(form).SaveFile(ov4);
    EXPECT_EQ(MainFormProbe(form).SaveFileName(), ov4);
    EXPECT_TRUE(QFileInfo(ov4).isFile());

    // Without this, the location check below would also pass if loading ignored the identity in
    // the file.
    MainFormProbe(form).Identity() = ModuleIdentity{};
    MainFormProbe(form).SwitchLanguage(QStringLiteral("uk"));
    MainFormProbe(form).LoadFile(ov4, true);
    EXPECT_TRUE(watcher.Messages().empty());
    ASSERT_EQ(MainFormProbe(form).MemData().RowCount(), 2);
    EXPECT_EQ(MainFormProbe(form).Grid()->ShownRowCount(), 2);
    EXPECT_EQ(MainFormProbe(form).Identity().Location, QStringLiteral("Nordfeld"));
    EXPECT_TRUE(MainFormProbe(form).HeaderLine().startsWith(
        QStringLiteral("Shadow impact module: ZM 7    ")));
    for (int i = 0; i < 2; ++i) {
        LogRecord after = MainFormProbe(form).MemData().Record(i);
        EXPECT_EQ(after.Ereignis,
                  i == 0 ? QStringLiteral("  Start WTG") : QStringLiteral("  Shadow impact"));
        // The event text is the one field that follows the language: "  Start WEA" comes back as "
        // Start WTG". With the old text put back, a single comparison covers the rest of the
        // record.
        after.Ereignis = before[size_t(i)].Ereignis;
        EXPECT_EQ(after, before[size_t(i)]) << i;
    }
    form.close();
}

// A log file that cannot be read keeps the rows before it; test data keep the rows before a bad
// line. At most one message either way.
TEST(MainFormLogFiles, FailuresKeepTheRowsBeforeOrTheGoodRowsWithOneMessage) {
    WriteConfig({});
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;  // empty: the file does not exist
        bool testData;       // through the hidden import, else through loading
        int rows;
        QStringList messages;
    };
    // Every case starts with one blank row. A log file that fails leaves it, hence 1, while the
    // import ends without it: 0 rows for a missing file, 2 when the bad line follows the good
    // data. That line is the fourth, as the message says.
    const std::vector<Case> cases = {
        {"missing log file",
         {},
         false,
         1,
         {QString::fromUtf8("Die Datei konnte nicht geöffnet werden.")}},
        {"log file without count line", "x\r\nnot a count\r\n", false, 1, {}},
        {"missing test data file gives no message", {}, true, 0, {}},
        {"bad test data line keeps the rows before it",
         TestData + "2006x4#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n",
         true,
         2,
         {QString::fromUtf8("Zeile 4: \"2006x4\" ist kein Datum (sechs Ziffern JJMMTT). Die "
                            "Zeilen davor wurden übernommen.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so no case finds a file written by another, and a
        // missing file is really missing.
        const QString path =
            dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_') +
                         (c.testData ? QStringLiteral(".csv") : QStringLiteral(".ov4")));
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(TestSupport::WriteFile(path, c.content));
        }
        TMainForm form({QStringLiteral("/debug")});
        // This row makes "kept" visible: an empty table would look the same before and after.
        MainFormProbe(form).MemData().Append(LogRecord{});
        MessageWatcher watcher;
        if (c.testData) {
            MainFormProbe(form).SetRawMode(true);
            MainFormProbe(form).LoadTestData(path);
        } else {
            MainFormProbe(form).LoadFile(path, true);
        }
        EXPECT_EQ(MainFormProbe(form).MemData().RowCount(), c.rows);
        QStringList texts;
        for (const auto& m : watcher.Messages()) texts << m.text;
        // Comparing whole lists checks number, order and wording at once, and an empty list
        // demands silence.
        EXPECT_EQ(texts, c.messages);
        form.close();
    }
}
