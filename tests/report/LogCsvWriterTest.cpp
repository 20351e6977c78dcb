/*
 * Writes a small log table to CSV files in a temporary folder and compares the result, line by
 * line or byte by byte. The fixture fills the table once per test; Write sets the heading
 * language, exports, checks the line ends and returns the decoded lines. Two helpers of the
 * writer, for counters and for the status, are also checked directly. The last test grows the same
 * table to thousands of rows, so that output from several threads can be compared with that from
 * one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/app/AnsiCodec.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/report/LogCsvWriter.h"

namespace {

class LogCsvWriterTest : public ::testing::Test {
protected:
    // Row 0 is nearly full, row 1 is an error entry with just a position and a text, and row 2
    // repeats row 0 with a status that is not a number. Humidity is left unset even in the full
    // row.
    void SetUp() override {
        LogRecord r;
        r.Position = 4;
        r.Datum = QDate(2021, 5, 1);
        r.Uhrzeit = 8 * 3600 + 5;
        r.IO = 2;
        r.WEA = 7;
        // As hours, minutes and seconds, 3661 gives 01:01:01 and 360000 gives 100:00:00: the hours
        // run past two digits and do not roll over into days.
        r.HiddenTageszaehler = 3661;
        r.HiddenJahreszaehler = 360000;
        r.Niederschlag = 2.5;
        r.Windgeschwindigkeit = 12;
        r.Rotordrehzahl = 15.25;
        r.Gondelposition = 180;
        r.Leistung = 1500;
        r.Temperatur = -3.5;
        r.StatusWEA = QStringLiteral("007");
        r.Ereignis = QStringLiteral("  Start WEA; Hand");
        r.HiddenEreignis = 5;
        table.Append(r);
        LogRecord error;
        error.Position = 5;
        error.Ereignis = QStringLiteral("  Fehler im Protokoll");
        error.HiddenEreignis = 0;
        table.Append(error);
        LogRecord status = r;
        status.Position = 6;
        status.StatusWEA = QStringLiteral("RUN");
        table.Append(status);
    }
    // The file's lines, decoded from Windows-1252; fails on a line end other than CR LF.
    QStringList Write(const CsvExportRequest& request, const char* language = "de") {
        headers.SetLanguage(QString::fromLatin1(language));
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        const CsvExportResult result = WriteLogCsv(path, table, request, headers);
        EXPECT_TRUE(result.ok);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        QStringList lines = AnsiCodec::Decode(bytes).split(QStringLiteral("\r\n"));
        // The text ends with CR LF, so split leaves an empty string at the end; without this step
        // every expected line count would be one too high.
        lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    LogTable table;
    TranslationTable headers{QStringLiteral("ReportColumns")};
};

TEST_F(LogCsvWriterTest, DefaultColumnsWithoutFilter) {
    CsvExportRequest request;
    request.columns = DefaultReportColumns();
    const QStringList lines = Write(request);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("Pos.;Datum;Uhrzeit;IO;WEA;Tageszähler;Jahreszähler;Status WEA;Ereignis"));
    // The event text keeps its ";" (no quoting); the status is a whole number.
    EXPECT_EQ(lines[1],
              QStringLiteral("4;01.05.2021;08:00:05;2;7;01:01:01;100:00:00;7;Start WEA; Hand"));
    EXPECT_EQ(lines[2], QStringLiteral("5;;;;;;;;Fehler im Protokoll"));
    // A status that is no whole number gives an empty field.
    EXPECT_EQ(lines[3],
              QStringLiteral("6;01.05.2021;08:00:05;2;7;01:01:01;100:00:00;;Start WEA; Hand"));
}

TEST_F(LogCsvWriterTest, MeasuredValuesFilterAndRowSelection) {
    CsvExportRequest request;
    // Given out of order: written in page order.
    request.columns = {ReportColumn::Temp,
                       ReportColumn::Leistung,
                       ReportColumn::Gondelposition,
                       ReportColumn::Rotordrehzahl,
                       ReportColumn::Windgeschwindigkeit,
                       ReportColumn::Luftfeuchte,
                       ReportColumn::Niederschlag};
    request.filterText = QStringLiteral("WEA = 7");
    request.allRows = false;
    // The rows keep the order of the request: index 2 (position 6) is written before index 0
    // (position 4). The columns, in contrast, are put in page order.
    request.rows = {2, 0};
    const QStringList lines = Write(request, "uk");
    // Filter line, blank line, headings and two rows.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Filter: WEA = 7"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2],
              QStringLiteral("Pos.;Precipitation [mm/h];Humidity [%];Wind speed [m/s];Rotation "
                             "speed [U/min];Nacelle pos. [°];Power [KW];Temp. [°C]"));
    // The empty field after 2,5 is the unset humidity. Decimals keep their comma although the
    // headings are English.
    EXPECT_EQ(lines[3], QStringLiteral("6;2,5;;12;15,25;180;1500;-3,5"));
    EXPECT_EQ(lines[4], QStringLiteral("4;2,5;;12;15,25;180;1500;-3,5"));
}

TEST(LogCsvCounter, SameTextAsTheGrid) {
    // The values sit at the edges: 35999 is 9:59:59, just before the hours need a second digit,
    // and the largest ones are the limits of a signed 32-bit number.
    for (qint64 seconds : {0LL, 5LL, 59LL, 3600LL, 3661LL, 35999LL, 36000LL, 360000LL, 2147483647LL,
                           -5LL, -3661LL, -2147483648LL})
        EXPECT_EQ(QString::fromLatin1(CsvCounterText(seconds)), FormatCounter(seconds)) << seconds;
}

TEST_F(LogCsvWriterTest, StatusAndFailure) {
    // Leading zeros go and a minus sign stays. Text, a decimal comma, an empty status and a number
    // too large for 32 bits all give an empty field.
    const struct {
        const char* status;
        const char* csv;
    } cases[] = {{"12", "12"}, {"007", "7"}, {"-3", "-3"},       {"RUN", ""},
                 {"1,5", ""},  {"", ""},     {"99999999999", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CsvStatusText(QString::fromLatin1(c.status)), QString::fromLatin1(c.csv))
            << c.status;

    CsvExportRequest request;
    // The folder does not exist, so the file cannot be created; the result then carries a message
    // key for the caller to look up.
    const CsvExportResult result =
        WriteLogCsv(dir.filePath(QStringLiteral("no/such/dir.csv")), table, request, headers);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messageKey, QStringLiteral("strMsg_1"));
}

// Formatting on several threads writes the bytes that one thread writes: all columns, a filter
// line, error rows and a row selection in the grid's own order.
TEST_F(LogCsvWriterTest, SeveralThreadsWriteTheBytesOfOne) {
    const LogRecord full = table.Record(0), error = table.Record(1);
    for (int i = 0; i < 30000; ++i) {
        // Rows with i % 5 == 2 are error entries. Their date and precipitation are unset, so the
        // guarded lines below leave them empty.
        LogRecord r = i % 5 == 2 ? error : full;
        r.Position = i + 7;
        if (r.Datum) r.Datum = r.Datum->addDays(i / 100);
        if (r.Niederschlag) r.Niederschlag = i / 8.0;
        if (i % 3 == 0) r.StatusWEA = QString::number(i % 50);
        table.Append(r);
    }
    CsvExportRequest request;
    for (const auto& info : ReportColumns()) request.columns.push_back(info.column);
    request.filterText = QStringLiteral("[WEA] = 7");
    const QString path = dir.filePath(QStringLiteral("threads.csv"));
    // Each call overwrites the same file, so the bytes are read back before the next run.
    auto write = [&](int threads) {
        request.threads = threads;
        EXPECT_TRUE(WriteLogCsv(path, table, request, headers).ok);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray all = write(1);
    EXPECT_GT(all.count('\n'), 30000);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both complete files.
    EXPECT_TRUE(write(3) == all);
    request.allRows = false;
    // Every second row from the last one backwards: of 30003 rows this picks 30002, 30000 and so
    // on down to 0, which is 15002 rows.
    for (qsizetype row = table.RowCount() - 1; row >= 0; row -= 2) request.rows.push_back(row);
    const QByteArray some = write(1);
    EXPECT_GT(some.count('\n'), 15000);
    EXPECT_TRUE(write(4) == some);
}

}  // namespace
