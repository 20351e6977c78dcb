/*
 * Tests how a log file on disk becomes rows and an identity. Load in the fixture writes the given
 * bytes under a name and reads them back through LoadLogFile, which fills the shared table and
 * identity. The suffix of the name and the identity line decide which fields are read and how. A
 * damaged record becomes an error row and loading goes on, whereas damage to the frame of the
 * file, meaning count, version or checksum, decides the outcome of the whole load. Progress and
 * cancelling run through the options.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

using LogFileTestFiles::Build;

// Table and identity keep their content between loads within a test. A loop over cases therefore
// also shows that a load replaces the result of the one before.
class LogFileReaderTest : public ::testing::Test {
protected:
    // The expected event texts are German, so the language has to be set before a file is loaded.
    void SetUp() override { texts.SetLanguage(QStringLiteral("de")); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The name is part of the test input, because its suffix selects the file generation. Writing
    // to the same name again replaces the earlier file.
    LoadResult Load(const QString& name, const QByteArray& bytes, LoadOptions options = {}) {
        EXPECT_TRUE(LogFileTestFiles::Write(Path(name), bytes));
        return LoadLogFile(Path(name), table, identity, texts, options);
    }

    QTemporaryDir dir;
    TranslationTable texts{QStringLiteral("LogTexts")};
    LogTable table;
    ModuleIdentity identity;
};

// Five identity fields: module, location with its escapes as stored in a file, firmware, program
// and protocol version. The last one gives protocol level 5.
const QByteArray Identity5 = "SWM 1;&Uebersee-Stra&sse;2.4.0.0;4.1.5.11;1.5";

TEST_F(LogFileReaderTest, ReadsEveryFieldOfAnOv4RecordLine) {
    // The order in the line is event code, daily counter, time, date, WEA, IO, precipitation,
    // wind, power, status, yearly counter, nacelle, rotor, temperature, humidity. It is not the
    // order of LogRecord, so a swap of neighbours such as WEA 2 and IO 1 shows up.
    const LoadResult r =
        Load(QStringLiteral("a.ov4"),
             Build({"xy", "2", Identity5,
                    "5;3600;14:30:05;04.06.2020;2;1;0,5;12,3;1500;R U N;7200;245;15,5;-2,5;45,5",
                    "99;;;;;;;;;;;;;;"}));
    ASSERT_EQ(r.outcome, LoadOutcome::Complete);
    EXPECT_EQ(r.announced, 2);
    EXPECT_EQ(identity.ModuleName, QStringLiteral("SWM 1"));
    EXPECT_EQ(identity.Location, QStringLiteral("Übersee-Straße"));
    EXPECT_EQ(identity.FirmwareVersion, QStringLiteral("2.4.0.0"));
    EXPECT_EQ(identity.ProgramVersion, QStringLiteral("4.1.5.11"));
    EXPECT_EQ(identity.ProtocolVersion, QStringLiteral("1.5"));
    EXPECT_EQ(identity.ProtocolLevel, 5);
    ASSERT_EQ(table.RowCount(), 2);

    LogRecord e;
    // Position is not in the line; the reader numbers the rows from 1.
    e.Position = 1;
    e.Datum = QDate(2020, 6, 4);
    e.Uhrzeit = 14 * 3600 + 30 * 60 + 5;
    e.IO = 1;
    e.WEA = 2;
    e.Niederschlag = 0.5;
    e.Windgeschwindigkeit = 12.3;
    e.Rotordrehzahl = 15.5;
    e.Gondelposition = 245;
    e.Leistung = 1500;
    e.StatusWEA = QStringLiteral("RUN");  // blanks removed
    // The file holds just code 5. The text comes from the translation table, with two blanks in
    // front.
    e.Ereignis = QStringLiteral("  Start WEA");
    e.HiddenEreignis = 5;
    e.HiddenTageszaehler = 3600;
    e.HiddenJahreszaehler = 7200;
    e.Temperatur = -2.5;
    e.Luftfeuchte = 45.5;
    EXPECT_EQ(table.Record(0), e);
    EXPECT_EQ(table.Text(0, LogField::Tageszaehler), QStringLiteral("01:00:00"));

    // A code without a text shows its own number. The empty fields behind it become Null and not
    // zero, and the line is no error.
    LogRecord unknownCode;
    unknownCode.Position = 2;
    unknownCode.Ereignis = QStringLiteral("  99");
    unknownCode.HiddenEreignis = 99;
    EXPECT_EQ(table.Record(1), unknownCode);
}

TEST_F(LogFileReaderTest, GenerationsAndProtocolLevels) {
    // The 15 fields end with temperature and humidity; the 13-field line below stops at the rotor
    // speed.
    const QByteArray line15 = "7;90;10:00:00;01.05.2021;1;2;1;2;3;0;120;180;14;21,5;60";
    const QByteArray line13 = "7;90;10:00:00;01.05.2021;1;2;1;2;3;0;120;180;14";
    const struct {
        const char* name;
        QByteArray identityLine;
        QByteArray line;
        int level;
        // An empty optional stands for a field that must be Null in the record.
        std::optional<int> counter;
        std::optional<double> rotor, temperature, humidity;
        const char* programVersion;
    } cases[] = {
        // .ov2: minutes times 60; nacelle, rotor and the optional fields are not read.
        {"a.ov2", "M;L;1.0", line15, 4, 5400, {}, {}, {}, "unbekannt"},
        // Three identity fields: level from the first record line's field count.
        {"b.ov3", "M;L;1.0", line13, 1, 90, 14, {}, {}, "unbekannt"},
        {"c.OV3", "M;L;1.0", line15, 4, 90, 14, 21.5, 60, "unbekannt"},
        // "1.1" says level 1: temperature and humidity stay empty although present.
        {"d.ov4", "M;L;1.0;4.1;1.1", line15, 1, 90, 14, {}, {}, "4.1"},
        {"e.ov4", "M;L;1.0;4.1;1.3", line15, 3, 90, 14, 21.5, {}, "4.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r =
            Load(QString::fromLatin1(c.name), Build({"f", "1", c.identityLine, c.line}));
        ASSERT_EQ(r.outcome, LoadOutcome::Complete);
        ASSERT_EQ(table.RowCount(), 1);
        // The level decides what is read: level 1 leaves out both optional fields, level 3 adds
        // the temperature and level 4 the humidity. A version in the identity line goes before the
        // field count, so "1.1" hides values that are in the line.
        EXPECT_EQ(identity.ProtocolLevel, c.level);
        EXPECT_EQ(identity.ProgramVersion, QString::fromLatin1(c.programVersion));
        const LogRecord rec = table.Record(0);
        // The .ov2 file gives its counter in minutes: 90 * 60 = 5400. The later generations
        // already hold seconds and keep the 90.
        EXPECT_EQ(rec.HiddenTageszaehler, c.counter);
        EXPECT_EQ(rec.Rotordrehzahl, c.rotor);
        EXPECT_EQ(rec.Temperatur, c.temperature);
        EXPECT_EQ(rec.Luftfeuchte, c.humidity);
    }
    // The table still holds the last case, where the yearly counter of 120 is taken as seconds.
    EXPECT_EQ(table.Text(0, LogField::Jahreszaehler), QStringLiteral("00:02:00"));
}

TEST_F(LogFileReaderTest, OutcomesOfDamagedFiles) {
    const QByteArray good = "5;1;10:00:00;01.05.2021;1;2;1;2;3;0;1;2;3";
    // The checksum belongs to the unchanged text. One character is raised afterwards, so the sum
    // can still be read but no longer fits.
    QByteArray altered = Build({"f", "2", "M;L;1", good, good});
    altered[altered.size() - 20] = char(altered[altered.size() - 20] + 1);
    const struct {
        const char* name;
        QByteArray bytes;
        LoadOutcome outcome;
        const char* message;
        // A sum that can be read but differs keeps its two rows, so the user can still look at
        // them. If the sum cannot be read at all, the table ends up empty although the message is
        // the same.
        qsizetype rows;
    } cases[] = {
        {"complete.ov4", Build({"f", "2", "M;L;1", good, good}), LoadOutcome::Complete, "", 2},
        {"empty-count.ov4", Build({"f", "0", "M"}), LoadOutcome::Complete, "", 0},
        {"altered.ov4", altered, LoadOutcome::ChecksumDiffers, "strMsg_2", 2},
        {"no-checksum.ov4", Build({"f", "2", "M;L;1", good, good}, ""),
         LoadOutcome::ChecksumUnreadable, "strMsg_2", 0},
        {"bad-checksum.ov4", Build({"f", "1", "M;L;1", good}, "12x"),
         LoadOutcome::ChecksumUnreadable, "strMsg_2", 0},
        {"short.ov4", Build({"f", "5", "M;L;1", good, good}, ""), LoadOutcome::ChecksumUnreadable,
         "strMsg_2", 0},
        {"huge-count.ov4", Build({"f", "2000000000", "M;L;1", good}),
         LoadOutcome::ChecksumUnreadable, "strMsg_2", 0},
        {"too-many-lines.ov4", Build({"f", "1", "M;L;1", good, good}),
         LoadOutcome::ChecksumUnreadable, "strMsg_2", 0},
        {"count-text.ov4", Build({"f", "zwei", "M;L;1", good}), LoadOutcome::NotALogFile, "", 0},
        {"bad-version.ov4", Build({"f", "1", "M;L;1;2;1.x", good}), LoadOutcome::NotALogFile, "",
         0},
        {"empty.ov4", QByteArray(), LoadOutcome::NotALogFile, "", 0},
        {"random.ov4", QByteArray("\x01\xff\x80garbage\n\n\x7f", 14), LoadOutcome::NotALogFile, "",
         0},
        {"unknown.txt", Build({"f", "2", "M;L;1", good, good}), LoadOutcome::Complete, "", 0},
        // A record line of a megabyte: one error row, nothing else happens.
        {"long-line.ov4", Build({"f", "1", "M;L;1", QByteArray(1 << 20, '7')}),
         LoadOutcome::Complete, "", 1},
    };
    // The count fixes where the checksum is expected. With one record announced and two present,
    // the second is taken for the checksum and cannot be read as one; with five announced and two
    // present, the file ends too early. An unknown suffix such as .txt loads nothing and still
    // counts as Complete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = Load(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.messageKey, QString::fromLatin1(c.message));
        EXPECT_EQ(table.RowCount(), c.rows);
        EXPECT_EQ(r.rowsLoaded, c.rows);
    }
}

TEST_F(LogFileReaderTest, UnopenableFilesAndErrorRows) {
    // The second path is a directory: it exists but cannot be read as a file, and is reported like
    // a missing one.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.ov4")), dir.path()}) {
        const LoadResult r = LoadLogFile(path, table, identity, texts);
        EXPECT_EQ(r.outcome, LoadOutcome::CannotOpen) << path.toStdString();
        EXPECT_EQ(r.messageKey, QStringLiteral("strMsg_1"));
    }

    // A line that cannot be converted gives an error row; loading goes on.
    const LoadResult r = Load(QStringLiteral("errors.ov4"),
                              Build({"f", "4", "M;L;1", "5;1;10:00:00;31.02.2021;1;2;1;2;3;0;1;2;3",
                                     "x5;1;10:00:00;01.05.2021;1;2;1;2;3;0;1;2;3",
                                     "5;1;10:00:00;01.05.2021;1;2;1.5;2;3;0;1;2;3",
                                     "6;1;10:00:00;01.05.2021;1;2;1;2;3;0;1;2;3"}));
    ASSERT_EQ(r.outcome, LoadOutcome::Complete);
    ASSERT_EQ(table.RowCount(), 4);
    // The three lines fail for different reasons: 31 February does not exist, "x5" is no number,
    // and "1.5" has a point where the format wants a comma.
    for (int row = 0; row < 3; ++row) {
        // An error row keeps none of the line's values, not even those that could be read. It has
        // the position, the error text and code 0.
        LogRecord error;
        error.Position = row + 1;
        error.Ereignis = QStringLiteral("  Fehler im Protokoll");
        error.HiddenEreignis = 0;
        EXPECT_EQ(table.Record(row), error) << row;
    }
    EXPECT_EQ(table.Record(3).HiddenEreignis, 6);
    // Error rows take a number too, so the good fourth line stays at position 4.
    EXPECT_EQ(table.Position(3), 4);
}

TEST_F(LogFileReaderTest, NumbersReadAsTheProgramFormatsParseThem) {
    // This local array hides the fixture's translation table of the same name; Load still uses the
    // member.
    const char* texts[] = {
        "0,1", "12,3", "-0,5", "-0", "123456789012345", "1234567890123456", "0,30000000000000004",
        "1e3", "7,",   ",5",   "-",  "1,2,3",           "2147483647",       "99999999999",
        "+4",  "0009"};
    QList<QByteArray> lines = {"f", QByteArray::number(int(std::size(texts))), "M;L;1;1;1.4"};
    // Each text is put into three columns of one line: the daily counter and WEA, which take
    // integers, and the precipitation, which takes a decimal number.
    for (const char* t : texts)
        lines << QByteArray("5;") + t + ";10:00:00;01.05.2021;" + t + ";2;" + t + ";2;3;0;1;2;3";
    ASSERT_EQ(Load(QStringLiteral("n.ov4"), Build(lines)).outcome, LoadOutcome::Complete);
    ASSERT_EQ(table.RowCount(), qsizetype(std::size(texts)));
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        const std::string_view text = texts[row];
        // The expected values come from the parsers in Formats, so the reader is held to their
        // rules and not to a list of results kept here.
        const auto number = Formats::ParseNumber(text);
        const auto integer = Formats::ParseInt32(text);
        SCOPED_TRACE(texts[row]);
        // One refused column spoils the complete row. A text that is a valid decimal but no
        // integer therefore also ends as an error row.
        if (!number || !integer) {
            EXPECT_EQ(table.Text(row, LogField::Ereignis), QStringLiteral("  Fehler im Protokoll"));
            continue;
        }
        EXPECT_EQ(table.Number(row, LogField::Niederschlag), number);
        // -0.0 equals 0.0 in a comparison, so the sign of "-0" needs a check of its own.
        EXPECT_EQ(std::signbit(*table.Number(row, LogField::Niederschlag)), std::signbit(*number));
        EXPECT_EQ(table.Int(row, LogField::WEA), integer);
        EXPECT_EQ(table.Int(row, LogField::HiddenTageszaehler), integer);
    }
}

TEST_F(LogFileReaderTest, ReportsProgressAndCancelsToAnEmptyTable) {
    QList<QByteArray> lines = {"f", "1500", "M;L;1"};
    // The days run from 1 to 28, so each date exists in February 2021.
    for (int i = 0; i < 1500; ++i)
        lines << "5;1;10:00:00;" + QByteArray::number(i % 28 + 1) + ".02.2021;1;2;1;2;3;0;1;2;3";
    const QByteArray bytes = Build(lines);

    QList<Progress> reports;
    LoadOptions options;
    options.progress = [&](const Progress& p) { reports << p; };
    ASSERT_EQ(Load(QStringLiteral("p.ov4"), bytes, options).outcome, LoadOutcome::Complete);
    // 1500 records give a step of 10: rows 1, 11 and so on up to 1491 make 150 reports, and the
    // one at row 1500 is the last.
    ASSERT_EQ(reports.size(), 151);  // every 10th row and once at the end
    EXPECT_EQ(reports[0].rowsDone, 1);
    EXPECT_EQ(reports[1].rowsDone, 11);
    // Row 11 comes from i = 10, which gives day 11.
    EXPECT_EQ(reports[1].dateText, QStringLiteral("11.02.2021"));
    EXPECT_EQ(reports.last().rowsDone, 1500);
    EXPECT_EQ(reports.last().announced, 1500);

    StopRequest stop;
    options.stop = &stop;
    options.progress = [&](const Progress& p) {
        // The first report above 500 is the one at row 501. The request is made from inside the
        // callback, while the load is running, and the load has to notice it before the end.
        if (p.rowsDone > 500) stop.Request();
    };
    const LoadResult r = Load(QStringLiteral("p.ov4"), bytes, options);
    EXPECT_EQ(r.outcome, LoadOutcome::Cancelled);
    // The rows read before the stop are dropped, so a cancelled load cannot be taken for a short
    // file.
    EXPECT_EQ(table.RowCount(), 0);
}

}  // namespace
