/*
 * Writes small test data files, imports them and checks the rows, the identity and the reported
 * problem. A file has one header line split at ";" and then record lines split at "#". Import
 * passes the fixture's own table and identity to ImportTestData, so a test reads the results from
 * those members and only the outcome from the return value. Bad input is covered by a table of
 * cases that also compares the finished German messages.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/TranslationTable.h"
#include "core/logfile/TestDataImport.h"
#include "tests/support/LogFileTestFiles.h"

namespace {

// Five fields, the least a header may have: module name, location, firmware, program and protocol
// version. The escape ends before "l", which is no hexadecimal digit.
const QByteArray Header = "SWM 3;K\xf6ln;2.4.0.0;4.1.5.11;1.4\r\n";  // Windows-1252 "Köln"
// Thirteen fields are the least a record may have. Fields 7 to 9 are in tenths, so 5, 123 and 150
// mean 0.5, 12.3 and 15, while 245 and 1500 are taken whole.
const QByteArray Record13 = "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5";

class TestDataImportTest : public ::testing::Test {
protected:
    void SetUp() override { texts.SetLanguage(QStringLiteral("de")); }
    // Each call replaces the same file and fills the same table and identity.
    TestDataImportResult Import(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("test.csv"));
        EXPECT_TRUE(LogFileTestFiles::Write(path, bytes));
        return ImportTestData(path, table, identity, texts);
    }

    QTemporaryDir dir;
    TranslationTable texts{QStringLiteral("LogTexts")};
    LogTable table;
    ModuleIdentity identity;
};

TEST_F(TestDataImportTest, ReadsHeaderAndRecordLines) {
    identity.ProtocolLevel = 3;
    const TestDataImportResult r =
        Import(Header + Record13 + "\r\n" + Record13 + "#-250#4550\r\n" + Record13 + "#\n" +
               "200604#143005#####1#10#####07\r\n\r\n");
    // Complete in spite of mixed line ends and an empty line at the end of the file.
    ASSERT_EQ(r.outcome, TestDataOutcome::Complete);
    EXPECT_EQ(identity.ModuleName, QStringLiteral("SWM 3"));
    EXPECT_EQ(identity.Location, QStringLiteral("Köln"));
    EXPECT_EQ(identity.FirmwareVersion, QStringLiteral("2.4.0.0"));
    EXPECT_EQ(identity.ProgramVersion, QStringLiteral("4.1.5.11"));
    EXPECT_EQ(identity.ProtocolVersion, QStringLiteral("1.4"));
    EXPECT_EQ(identity.ProtocolLevel, 3);  // not changed by the import
    ASSERT_EQ(table.RowCount(), 4);

    // Built once and then altered for the second and third rows, so whatever is left untouched
    // must repeat from the first row.
    LogRecord e;
    e.Position = 1;
    e.Datum = QDate(2020, 6, 4);
    // 143005 is read as hhmmss: 50400 + 1800 + 5 = 52205 seconds.
    e.Uhrzeit = 14 * 3600 + 30 * 60 + 5;
    e.IO = 1;
    e.WEA = 2;
    e.HiddenTageszaehler = 3600;
    e.HiddenJahreszaehler = 7200;
    e.Niederschlag = 0.5;
    e.Windgeschwindigkeit = 12.3;
    e.Rotordrehzahl = 15;
    e.Gondelposition = 245;
    e.Leistung = 1500;
    e.StatusWEA = QStringLiteral("RUN");
    e.HiddenEreignis = 5;
    e.Ereignis = QStringLiteral("  Start WEA");
    EXPECT_EQ(table.Record(0), e);
    // The visible counter text is formed from the seconds in the hidden field, here 3600.
    EXPECT_EQ(table.Text(0, LogField::Tageszaehler), QStringLiteral("01:00:00"));
    EXPECT_EQ(table.Text(0, LogField::Jahreszaehler), QStringLiteral("02:00:00"));

    e.Position = 2;
    // Temperature and humidity are in hundredths, unlike the tenths above: -250 becomes -2.5 and
    // 4550 becomes 45.5.
    e.Temperatur = -2.5;
    e.Luftfeuchte = 45.5;
    EXPECT_EQ(table.Record(1), e);

    // A trailing "#" gives an empty 14th field: temperature Null.
    e.Position = 3;
    e.Temperatur.reset();
    e.Luftfeuchte.reset();
    EXPECT_EQ(table.Record(2), e);

    // Empty fields give Null; "1" is 0,1 and "10" is 1,0; "07" keeps its text.
    const LogRecord sparse = table.Record(3);
    EXPECT_EQ(sparse.IO, std::nullopt);
    EXPECT_EQ(sparse.HiddenTageszaehler, std::nullopt);
    EXPECT_EQ(sparse.Niederschlag, 0.1);
    EXPECT_EQ(sparse.Windgeschwindigkeit, 1.0);
    EXPECT_EQ(sparse.Rotordrehzahl, std::nullopt);
    EXPECT_EQ(sparse.StatusWEA, std::nullopt);
    // The number loses the leading zero, but the text is looked up as written, so "07" finds none.
    // The next test shows that "7" does.
    EXPECT_EQ(sparse.HiddenEreignis, 7);
    EXPECT_EQ(sparse.Ereignis, QStringLiteral("  07"));
}

TEST_F(TestDataImportTest, EventCodeWithoutLeadingZeroGetsItsText) {
    // A copy whose closing 5 is cut off, so that the event code can become 7.
    QByteArray line = Record13;
    line.chop(1);
    ASSERT_EQ(Import(Header + line + "7\r\n").outcome, TestDataOutcome::Complete);
    EXPECT_EQ(table.Record(0).Ereignis, QStringLiteral("  Schattenwurf Ende"));
}

TEST_F(TestDataImportTest, StopsAtTheFirstBadLineAndKeepsTheRowsBefore) {
    const QByteArray good = Record13 + "\r\n";
    const struct {
        // 201304 fails on month 13 and 146005 on minute 60. An empty line is a bad record when
        // another line follows it.
        QByteArray bytes;
        TestDataProblem problem;
        qint64 line;
        // Also counted from 1; 0 means that the line as a whole is at fault.
        int field;
        qsizetype rows;
        // Null where only the codes and counts are compared.
        const char* message;
    } cases[] = {
        {"", TestDataProblem::ShortHeader, 1, 0, 0,
         "Zeile 1: Die Kopfzeile hat weniger als fünf Felder."},
        {"A;B;C\r\n" + good, TestDataProblem::ShortHeader, 1, 0, 0,
         "Zeile 1: Die Kopfzeile hat weniger als fünf Felder."},
        {Header + good + "200604#143005#1#2\r\n" + good, TestDataProblem::TooFewFields, 3, 0, 1,
         "Zeile 3: Die Zeile hat nur 4 Felder, mindestens 13 werden gebraucht. Die Zeilen davor "
         "wurden übernommen."},
        {Header + good + good + "200604#143005#1#2#3600#x#5#123#150#245#1500#RUN#5\r\n",
         TestDataProblem::NotANumber, 4, 6, 2,
         "Zeile 4, Feld 6: \"x\" ist keine Zahl. Die Zeilen davor wurden übernommen."},
        {Header + "200604#143005#1#2#3600#7200#5#1,3#150#245#1500#RUN#5\r\n",
         TestDataProblem::NotANumber, 2, 8, 0, nullptr},
        {Header + "200604#143005#1#2#3600#7200#5#13#150#245#1500#RUN#5#warm\r\n",
         TestDataProblem::NotANumber, 2, 14, 0, nullptr},
        {Header + "20064#143005#1#2#3600#7200#5#13#150#245#1500#RUN#5\r\n",
         TestDataProblem::BadDate, 2, 1, 0,
         "Zeile 2: \"20064\" ist kein Datum (sechs Ziffern JJMMTT). Die Zeilen davor wurden "
         "übernommen."},
        {Header + "201304#143005#1#2#3600#7200#5#13#150#245#1500#RUN#5\r\n",
         TestDataProblem::BadDate, 2, 1, 0, nullptr},
        {Header + "200604#146005#1#2#3600#7200#5#13#150#245#1500#RUN#5\r\n",
         TestDataProblem::BadTime, 2, 2, 0, nullptr},
        {Header + good + "\r\n" + good, TestDataProblem::TooFewFields, 3, 0, 1, nullptr},
    };
    // No language is set here, so the German messages are what this table gives by itself.
    const TranslationTable messages(QStringLiteral("TestDataImport"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // The table still holds the rows of the case before. The row counts fit only because the
        // import starts it afresh.
        const TestDataImportResult r = Import(c.bytes);
        EXPECT_EQ(r.outcome, TestDataOutcome::Stopped);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.lineNumber, c.line);
        EXPECT_EQ(r.fieldNumber, c.field);
        EXPECT_EQ(table.RowCount(), c.rows);
        EXPECT_EQ(r.rowsImported, c.rows);
        if (c.message) {
            QString text = messages.Lookup(r.messageKey);
            // Each arg call fills the lowest numbered marker left, so the arguments must come in
            // marker order.
            for (const QString& v : r.messageArgs) text = text.arg(v);
            EXPECT_EQ(text, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(TestDataImportTest, HeaderOnlyAndUnopenableFile) {
    // A header without records is a complete import of zero rows.
    ASSERT_EQ(Import(Header).outcome, TestDataOutcome::Complete);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(identity.ModuleName, QStringLiteral("SWM 3"));

    const TestDataImportResult r =
        ImportTestData(dir.filePath(QStringLiteral("missing.csv")), table, identity, texts);
    EXPECT_EQ(r.outcome, TestDataOutcome::CannotOpen);
    // The name read by the first import is cleared even though the second file could not be
    // opened.
    EXPECT_TRUE(identity.ModuleName.isEmpty());
    EXPECT_EQ(ImportTestData(dir.path(), table, identity, texts).outcome,
              TestDataOutcome::CannotOpen);
}

}  // namespace
