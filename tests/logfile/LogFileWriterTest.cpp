/*
 * Saves log tables into a temporary folder and checks the files, either by loading them back or by
 * undoing the scrambling and reading the plain lines. The fixture holds the identity that Save
 * writes, so a test that changes a name or version must do so before saving. FullRecord supplies
 * rows with awkward values. Further tests stop a save halfway, aim one at a missing folder, and
 * compare the bytes written by one thread with those written by three.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

class LogFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.SetLanguage(QStringLiteral("de"));
        // The ";" is also the separator of the identity line, so this name survives a round trip
        // only in escaped form.
        identity.ModuleName = QStringLiteral("SWM;7");
        identity.Location = QStringLiteral("Übersee-Straße");
        identity.FirmwareVersion = QStringLiteral("2.4.0.0");
        // This word is written as an empty field, and loading an empty version gives the word
        // back.
        identity.ProgramVersion = QStringLiteral("unbekannt");
        identity.ProtocolVersion = QStringLiteral("1.5");
        identity.ProtocolLevel = 5;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The options are copied, but a stop request in them is only a pointer and must outlive the
    // call.
    SaveResult Save(const char* name, const LogTable& t, SaveOptions options = {}) {
        return SaveLogFile(Path(name), t, identity, texts, options);
    }

    QTemporaryDir dir;
    TranslationTable texts{QStringLiteral("LogTexts")};
    ModuleIdentity identity;
};

// The position shifts the date by days and the time by seconds: position 1 gives 02.03.2021 and
// 07:00:01.
LogRecord FullRecord(int position) {
    LogRecord r;
    r.Position = position;
    r.Datum = QDate(2021, 3, 1).addDays(position);
    r.Uhrzeit = 3600 * 7 + position;
    r.IO = 3;
    r.WEA = 12;
    // In binary floating point this sum is 0.30000000000000004, not 0.3, so it comes back equal
    // only if enough digits are written.
    r.Niederschlag = 0.1 + 0.2;
    r.Windgeschwindigkeit = 12.3;
    r.Rotordrehzahl = 1e-7;
    r.Gondelposition = 359.9;
    r.Leistung = -1500;
    r.StatusWEA = QStringLiteral("12");
    r.Ereignis = QStringLiteral("  Start WEA");
    r.HiddenEreignis = 5;
    r.HiddenTageszaehler = 3600;
    r.HiddenJahreszaehler = 2'000'000'000;
    r.Temperatur = -12.25;
    r.Luftfeuchte = 99.5;
    return r;
}

TEST_F(LogFileWriterTest, SavedTableLoadsBackIntoTheSameRows) {
    LogTable table;
    table.Append(FullRecord(7));  // positions are renumbered on loading
    LogRecord sparse;
    sparse.Position = 9;
    // The loop below builds the expected text from this code and dereferences it, so it must be
    // set in each row.
    sparse.HiddenEreignis = 30;
    sparse.Ereignis = QStringLiteral("  Sonnenaufgang");
    sparse.StatusWEA = QStringLiteral("a;b;;c");  // ";" in the state
    table.Append(sparse);
    LogRecord error;
    error.Position = 10;
    error.HiddenEreignis = 0;
    error.Ereignis = QStringLiteral("  Fehler im Protokoll");
    table.Append(error);

    ASSERT_EQ(Save("a.ov4", table).outcome, SaveOutcome::Complete);
    ASSERT_EQ(Save("b.ov4", table).outcome, SaveOutcome::Complete);
    for (const char* name : {"a.ov4", "b.ov4"}) {
        LogTable loaded;
        ModuleIdentity read;
        ASSERT_EQ(LoadLogFile(Path(name), loaded, read, texts).outcome, LoadOutcome::Complete);
        EXPECT_EQ(read, identity);
        ASSERT_EQ(loaded.RowCount(), 3);
        for (qsizetype row = 0; row < 3; ++row) {
            LogRecord expected = table.Record(row);
            // Positions 7, 9 and 10 come back as 1, 2 and 3.
            expected.Position = int(row + 1);
            // The event text is not stored in the file. Loading makes it from the code, so the
            // expected text is made the same way.
            expected.Ereignis = FormatEventText(*expected.HiddenEreignis, texts);
            EXPECT_EQ(loaded.Record(row), expected) << row;
        }
    }
}

TEST_F(LogFileWriterTest, WritesTheLinesOfTheFormat) {
    LogTable table;
    LogRecord r = FullRecord(1);
    // Leaves the last two fields empty, which shows as the two closing ";" of the expected record
    // line.
    r.Temperatur.reset();
    r.Luftfeuchte.reset();
    table.Append(r);
    identity.Location = QStringLiteral("Bäck;Hof");
    identity.ProtocolVersion = QStringLiteral("unbekannt");
    ASSERT_EQ(Save("one.ov4", table).outcome, SaveOutcome::Complete);

    const QByteArray bytes = [&] {
        QFile f(Path("one.ov4"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // One record makes five lines: filler, count, identity, record and checksum.
    EXPECT_EQ(bytes.count("\r\n"), 5);
    const QList<QByteArray> lines = LogFileTestFiles::Unscramble(bytes);
    ASSERT_EQ(lines.size(), 5);
    // The filler has no fixed content, so only its length and its range of characters can be
    // checked.
    EXPECT_GE(lines[0].size(), 1);
    EXPECT_LE(lines[0].size(), 19);
    for (char c : lines[0]) {
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 125);
    }
    EXPECT_EQ(lines[1], "1");
    // "ä" turns into "&ae" and ";" into "&sc", so splitting at ";" still gives five fields. The
    // last two are empty because both versions are "unbekannt".
    EXPECT_EQ(lines[2], "SWM&sc7;B&aeck&scHof;2.4.0.0;;");
    // The file has its own field order: WEA (12) stands before IO (3), and the yearly counter
    // follows the state. Decimals take a comma, and 1e-7 keeps its exponent.
    EXPECT_EQ(lines[3],
              "5;3600;07:00:01;02.03.2021;12;3;0,30000000000000004;12,3;-1500;12;2000000000;"
              "359,9;1e-07;;");
    // The checksum adds the plain bytes of the first four lines without their line ends. The cast
    // keeps bytes above 127 positive where char is signed.
    int32_t sum = 0;
    for (int i = 0; i < 4; ++i)
        for (char c : lines[i]) sum += uint8_t(c);
    EXPECT_EQ(lines[4], QByteArray::number(sum));
}

TEST_F(LogFileWriterTest, CharactersThatCannotBeStoredBecomeQuestionMarks) {
    LogTable table;
    LogRecord r = FullRecord(1);
    // A line feed inside a field would split the record into two lines, so it is replaced as well.
    // Each character gives one question mark, which keeps the length at three.
    r.StatusWEA = QStringLiteral("é\n1");
    table.Append(r);
    identity.ModuleName = QStringLiteral("Møller");
    ASSERT_EQ(Save("q.ov4", table).outcome, SaveOutcome::Complete);
    LogTable loaded;
    ModuleIdentity read;
    ASSERT_EQ(LoadLogFile(Path("q.ov4"), loaded, read, texts).outcome, LoadOutcome::Complete);
    EXPECT_EQ(read.ModuleName, QStringLiteral("M?ller"));
    EXPECT_EQ(loaded.Record(0).StatusWEA, QStringLiteral("??1"));
}

TEST_F(LogFileWriterTest, CancelledOrFailedSaveKeepsTheExistingFile) {
    LogTable table;
    for (int i = 1; i <= 3000; ++i) table.Append(FullRecord(i));
    ASSERT_TRUE(LogFileTestFiles::Write(Path("keep.ov4"), "old contents"));

    StopRequest stop;
    SaveOptions options;
    options.stop = &stop;
    options.progress = [&](const Progress& p) {
        // Asks for the stop from inside the save, after more than 1000 of the 3000 rows. The
        // request stays set, so the following save to new.ov4 is cancelled too.
        if (p.rowsDone > 1000) stop.Request();
    };
    EXPECT_EQ(Save("keep.ov4", table, options).outcome, SaveOutcome::Cancelled);
    EXPECT_EQ(Save("new.ov4", table, options).outcome, SaveOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(Path("new.ov4")));
    QFile kept(Path("keep.ov4"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left

    const SaveResult failed = Save("no-such-folder/x.ov4", table);
    EXPECT_EQ(failed.outcome, SaveOutcome::CannotCreate);
    EXPECT_EQ(failed.messageKey, QStringLiteral("strMsg_1"));

    // A second save after the stop succeeds.
    EXPECT_EQ(Save("keep.ov4", table).outcome, SaveOutcome::Complete);
    EXPECT_EQ(Save("keep.ov4", table).rowsWritten, 3000);
}

// Formatting on several threads writes the bytes that one thread writes, for tables loaded from
// each generation, with error rows, empty fields and turbine states holding ";".
TEST_F(LogFileWriterTest, SeveralThreadsWriteTheBytesOfOne) {
    QList<QByteArray> lines = {"filler", "20000", "SWM;Ort;1.0"};
    for (int i = 0; i < 20000; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray date = QByteArray::number(i % 28 + 1) + ".03.20" + n.right(2);
        // The kind depends on i alone: 3 gives an error row, 5 a sparse row with ";" in its state,
        // 4 a full row. The test for 7 comes first, so 38 is an error row although 38 % 11 is 5.
        if (i % 7 == 3)
            lines << "5;1;10:00:00;" + date + ";1;2;1.5;2;3;S;1;2;3;4;5";  // error row
        else if (i % 11 == 5)
            lines << n + ";;;" + date + ";;;;;;A;B " + n.right(1) + ";;;;;";
        else
            lines << n.right(2) + ";" + n + ";0" + QByteArray::number(i % 10) + ":15:00;" + date +
                         ";1;" + n.right(1) + ";0,5;12,3;-" + n + ";S" + n.right(2) + ";" + n +
                         ";245;15," + n.right(1) + ";-2,5;" + n.right(2) + ",5";
    }
    const QByteArray file = LogFileTestFiles::Build(lines);
    for (const char* name : {"gen.ov2", "gen.ov3", "gen.ov4"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LogFileTestFiles::Write(Path(name), file));
        LogTable table;
        ModuleIdentity read;
        ASSERT_EQ(LoadLogFile(Path(name), table, read, texts).outcome, LoadOutcome::Complete);
        QByteArray written[2];
        for (int threads : {1, 3}) {
            SaveOptions options;
            // Both runs get the same seed, so that a difference in the bytes can come only from
            // the number of threads.
            options.seed = 11;
            options.threads = threads;
            ASSERT_EQ(Save("out.ov4", table, options).outcome, SaveOutcome::Complete);
            QFile out(Path("out.ov4"));
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            // 1 / 2 is 0 and 3 / 2 is 1, so the two runs land in separate slots. The file is read
            // before the next run replaces it.
            written[threads / 2] = out.readAll();
        }
        // Asks for more than 20 bytes per row, since two equally empty files would pass the
        // comparison that follows.
        EXPECT_GT(written[0].size(), 20000 * 20);
        // A plain truth check, so a mismatch does not print two whole files.
        EXPECT_TRUE(written[0] == written[1]);
        // The blocks were scrambled apart: the key runs on across them and the checksum holds.
        LogTable back;
        ASSERT_EQ(LoadLogFile(Path("out.ov4"), back, read, texts).outcome, LoadOutcome::Complete);
        EXPECT_EQ(back.RowCount(), table.RowCount());
    }
}

}  // namespace
