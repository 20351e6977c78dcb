/*
 * Checks the printed log from its parts to its finished files. The fixture supplies a four-row
 * table, the module's identity and a Request helper; LogReport::Make turns these into a report,
 * which ReportOutput writes as PDF or HTML into a temporary folder. The first tests look at the
 * variables, the date range and the cell texts without writing anything. Later ones check how rows
 * are spread over pages, read the written files back, and make sure that a stopped or failed
 * export leaves no half-finished result behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <numeric>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/report/LogReport.h"
#include "core/report/ReportOutput.h"
#include "core/report/TableReport.h"
#include "testlog/LogGenerator.h"
#include "tests/support/ReportTestSupport.h"

namespace {

class LogReportTest : public ::testing::Test {
protected:
    // Row indexes differ from positions: row 0 (position 1) is the undated error entry, and rows 1
    // to 3 (positions 2 to 4) carry 10, 11 and 12 June 2021. The tests select by row index.
    void SetUp() override {
        identity.ModuleName = QStringLiteral("SWM Nordfeld");
        identity.Location = QStringLiteral("Husum");
        identity.FirmwareVersion = QStringLiteral("5.2");
        identity.ProgramVersion = QStringLiteral("4.1.5.11");
        identity.ProtocolVersion = QStringLiteral("5");
        LogRecord noDate;  // the table's first row: no date, filtered away below
        noDate.Position = 1;
        noDate.Ereignis = QStringLiteral("  Fehler im Protokoll");
        table.Append(noDate);
        for (int i = 0; i < 3; ++i) {
            LogRecord r;
            r.Position = 2 + i;
            r.Datum = QDate(2021, 6, 10 + i);
            r.Uhrzeit = 8 * 3600 + i;
            r.IO = 3;
            r.WEA = 7;
            // Row 1 alone among the dated rows has no precipitation, which gives the tests an
            // empty cell next to filled ones.
            r.Niederschlag = i == 0 ? std::optional<double>() : std::optional<double>(2.5);
            r.Windgeschwindigkeit = 12.25;
            r.StatusWEA = QStringLiteral("1");
            r.Ereignis = QStringLiteral("  Start WEA");
            r.HiddenEreignis = 5;
            table.Append(r);
        }
    }
    LogReportRequest Request(std::vector<qsizetype> rows, const QString& filter = {}) {
        LogReportRequest request;
        request.rows = std::move(rows);
        request.filterText = filter;
        // A fixed date of printing makes the printed text predictable; the PDF test looks for
        // 01.03.2024.
        request.printDate = QDate(2024, 3, 1);
        return request;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    LogTable table;
    ModuleIdentity identity;
};

TEST_F(LogReportTest, VariablesComeFromPrintedRowsAndFilter) {
    // The filtered-away first row (no date) takes no part in the dates.
    ReportVariables v =
        LogReport::Variables(table, identity, Request({3, 2}, QStringLiteral("[WEA] = 7")));
    // Rows 3 and 2 are passed latest first, yet the range runs from the earlier date to the later
    // one. Names are found whatever their case, as BISDATUM below shows.
    EXPECT_EQ(v.Value(QStringLiteral("vonDatum")), QStringLiteral("11.06.2021"));
    EXPECT_EQ(v.Value(QStringLiteral("BISDATUM")), QStringLiteral("12.06.2021"));
    EXPECT_EQ(v.Value(QStringLiteral("filter")), QStringLiteral("[WEA] = 7"));
    EXPECT_EQ(v.Value(QStringLiteral("zm")), QStringLiteral("Schattenwurfmodul: SWM Nordfeld"));
    // A name in brackets that is not known stays as it stands, brackets included, so [nix] comes
    // through unchanged.
    EXPECT_EQ(v.Expand(QStringLiteral("[dat] [vonDatum] [bis] [bisDatum] [nix]")),
              QStringLiteral("Datum: 11.06.2021 bis 12.06.2021 [nix]"));
    EXPECT_EQ(v.Value(QStringLiteral("ereignis_")), QStringLiteral("  Ereignis"));

    LogReportRequest english = Request({0});
    english.language = QStringLiteral("uk");
    v = LogReport::Variables(table, identity, english);
    EXPECT_EQ(v.Value(QStringLiteral("filter")), QStringLiteral("No filter"));
    // Row 0 is the sole printed row and has no date, so the range falls back to zeros.
    EXPECT_EQ(v.Value(QStringLiteral("vonDatum")), QStringLiteral("00.00.0000"));
    LogReportRequest danish = Request({1});
    danish.language = QStringLiteral("dk");
    EXPECT_EQ(LogReport::Variables(table, identity, danish).Value(QStringLiteral("filter")),
              QStringLiteral("Ingen filter"));
}

// A large set of printed rows is read in pieces: the earliest and latest date hold wherever they
// lie among the rows, in whatever order the rows are printed, and rows without a date do not count.
TEST_F(LogReportTest, DateRangeOfManyRowsInAnyOrder) {
    LogTable many;
    const int count = 300000;
    for (int i = 0; i < count; ++i) {
        LogRecord r;
        r.Position = i + 1;
        // Every fifth row is undated. 7919 shares no factor with 1000, so offset 0 occurs only
        // where i is a multiple of 1000, and those rows are undated. The smallest offset on a
        // dated row is therefore 1, and 1 January 2020 plus 101 days is 11 April 2020.
        if (i % 5 != 0) r.Datum = QDate(2020, 1, 1).addDays(100 + (i * 7919) % 1000);
        many.Append(r);
    }
    LogRecord early, late;
    early.Datum = QDate(2019, 12, 24);
    late.Datum = QDate(2023, 2, 1);
    many.Append(early);  // row 300000
    many.Append(late);   // row 300001
    std::vector<qsizetype> rows(size_t(count) + 2);
    // Filling through the reverse iterators puts row 300001 first and row 0 last. The two rows
    // with the extreme dates thus stand at the front, where the erase below removes exactly them.
    std::iota(rows.rbegin(), rows.rend(), 0);  // printed last row first
    EXPECT_EQ(LogReport::DateRange(many, rows),
              std::make_pair(QStringLiteral("24.12.2019"), QStringLiteral("01.02.2023")));
    rows.erase(rows.begin(), rows.begin() + 2);  // without the two: the generated dates
    EXPECT_EQ(LogReport::DateRange(many, rows).first,
              QStringLiteral("11.04.2020"));  // offset 0 falls on undated rows
    std::vector<qsizetype> undated;
    // Steps of five hit just the rows that were given no date, so many rows without any date must
    // give the same zeros as a single one.
    for (qsizetype row = 0; row < count; row += 5) undated.push_back(row);
    EXPECT_EQ(LogReport::DateRange(many, undated),
              std::make_pair(QStringLiteral("00.00.0000"), QStringLiteral("00.00.0000")));
}

TEST_F(LogReportTest, CellsShowValuesAsTheGridHoldsThemWithUnits) {
    // A missing value gives an empty text, without the unit that would otherwise follow it.
    EXPECT_EQ(LogReport::CellText(table, 1, ReportColumn::Niederschlag), QString());
    EXPECT_EQ(LogReport::CellText(table, 2, ReportColumn::Niederschlag),
              QStringLiteral("2,5 mm/h"));
    EXPECT_EQ(LogReport::CellText(table, 2, ReportColumn::Windgeschwindigkeit),
              QStringLiteral("12,25 m/s"));
    EXPECT_EQ(LogReport::CellText(table, 2, ReportColumn::Datum), QStringLiteral("11.06.2021"));
    EXPECT_EQ(LogReport::CellText(table, 2, ReportColumn::Uhrzeit), QStringLiteral("08:00:01"));
    EXPECT_EQ(LogReport::CellText(table, 0, ReportColumn::IO), QString());
}

TEST_F(LogReportTest, PdfShowsHeaderFilterRowsAndFooterAsText) {
    struct Case {
        // An empty filter stands for the unfiltered print: the header then says "Kein Filter" and
        // all four rows are printed. The checks below use c.filter.isEmpty() to tell the two cases
        // apart.
        QString filter;
        std::vector<qsizetype> rows;
        QString header;
    } cases[] = {{{}, {0, 1, 2, 3}, QStringLiteral("Kein Filter")},
                 {QStringLiteral("[Datum] >= '11.06.2021'"),
                  {2, 3},
                  QStringLiteral("[Datum] >= '11.06.2021'")}};
    for (const Case& c : cases) {
        LogReportRequest request = Request(c.rows, c.filter);
        request.columns[size_t(ReportColumn::Niederschlag)] = true;
        request.settings.Firmenzeile = QStringLiteral("Windservice Nord GmbH");
        request.settings.Autor = QStringLiteral("Windservice Nord GmbH");
        const auto report = LogReport::Make(table, identity, request);
        const QString path = Path(QStringLiteral("log.pdf"));
        ASSERT_EQ(ReportOutput::WritePdf(*report, path, LogReport::DocumentInfo(request), {}),
                  ReportOutcome::Written);
        const QString text = ReportTest::PdfText(path);
        EXPECT_TRUE(text.contains(c.header)) << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(
            QStringLiteral("Schattenwurfmodul: SWM Nordfeld Standort: Husum")));
        EXPECT_TRUE(text.contains(QStringLiteral("01.03.2024")));  // date of printing
        EXPECT_TRUE(text.contains(QStringLiteral("Windservice Nord GmbH")));
        EXPECT_TRUE(text.contains(QStringLiteral("1/1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Niederschlag")));
        EXPECT_TRUE(text.contains(QStringLiteral("2,5 mm/h")));
        EXPECT_FALSE(text.contains(QStringLiteral(" mm/h  ")) && c.rows.size() == 2 &&
                     text.count(QStringLiteral("mm/h")) != 2);
        // The error entry is row 0, which only the unfiltered case prints. In the same way "Start
        // WEA" appears three times without the filter and twice with it.
        EXPECT_EQ(text.contains(QStringLiteral("Fehler im Protokoll")), c.filter.isEmpty());
        EXPECT_EQ(text.count(QStringLiteral("Start WEA")), c.filter.isEmpty() ? 3 : 2);
        const QString info = ReportTest::PdfInfo(path).simplified();
        EXPECT_TRUE(info.contains(QStringLiteral("Author: Windservice Nord GmbH")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Creator: Orvane 4 4.1.5.11")));
        // 842 x 595 points is A4 in landscape.
        EXPECT_TRUE(info.contains(QStringLiteral("Page size: 842 x 595 pts (A4)")));
    }
    // Two of the three dated rows, one without precipitation: the empty cell has no unit.
    const auto report = LogReport::Make(table, identity, [&] {
        auto r = Request({1, 2});
        r.columns[size_t(ReportColumn::Niederschlag)] = true;
        return r;
    }());
    ASSERT_EQ(ReportOutput::WritePdf(*report, Path(QStringLiteral("two.pdf")), {}, {}),
              ReportOutcome::Written);
    EXPECT_EQ(ReportTest::PdfText(Path(QStringLiteral("two.pdf"))).count(QStringLiteral("mm/h")),
              1);
}

TEST_F(LogReportTest, PagesHoldEveryRowOnceAndLongTextsGrowTheirLine) {
    LogGeneratorOptions options;
    options.Days = 0;
    LogTable big;
    LogGenerator::FillRows(big, 3000, options);
    LogRecord longText;
    longText.Position = 3001;
    // 60 repeats of 25 characters make about 1500 characters, far more than one line of the event
    // column holds. This row is the last one, index 3000.
    longText.Ereignis =
        QStringLiteral("  ") + QStringLiteral("sehr langer Ereignistext ").repeated(60);
    big.Append(longText);
    std::vector<qsizetype> rows(size_t(big.RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    const auto report = LogReport::Make(big, identity, Request(rows));
    // Laid out in small steps or at once: the same pages.
    const auto stepped = LogReport::Make(big, identity, Request(rows));
    // PaginateStep returns true once the layout is complete. Steps of 7 rows end in the middle of
    // pages, so a page has to carry on correctly from one call to the next.
    while (!stepped->PaginateStep(7)) {
    }
    ASSERT_TRUE(report->Paginate());
    ASSERT_EQ(report->PageCount(), stepped->PageCount());
    qsizetype total = 0;
    for (qsizetype p = 0; p < report->PageCount(); ++p) {
        // total is the number of rows on the pages before this one. Each page starting exactly
        // there means that no row is left out or printed twice.
        EXPECT_EQ(report->PageFirstRow(p), total);
        EXPECT_EQ(report->PageFirstRow(p), stepped->PageFirstRow(p));
        double height = 0;
        // total still equals this page's first row here, since it is raised only at the end of the
        // loop; the bound is therefore one past the page's last row.
        for (qsizetype r = report->PageFirstRow(p); r < total + report->PageRowCount(p); ++r)
            height += report->RowHeight(r);
        // The small allowance takes up rounding from adding many row heights.
        EXPECT_LE(report->BodyTop() + height, report->BodyBottom() + 1e-6) << p;
        total += report->PageRowCount(p);
    }
    EXPECT_EQ(total, big.RowCount());
    EXPECT_DOUBLE_EQ(report->RowHeight(0), 14.4);
    // The long text must wrap to more than three times the height of a plain row, that is over
    // 43.2.
    EXPECT_GT(report->RowHeight(big.RowCount() - 1), 3 * 14.4);
    const ReportPage last = report->Page(report->PageCount() - 1);
    // The page number is the last item on a page, and on the last page both of its numbers are the
    // page count.
    EXPECT_EQ(last.items.back().text, QStringLiteral("%1/%1").arg(report->PageCount()));
}

TEST_F(LogReportTest, LongFilterTextWrapsAndGrowsTheHeader) {
    const auto plain = LogReport::Make(table, identity, Request({1}));
    const auto wrapped = LogReport::Make(
        table, identity, Request({1}, QStringLiteral("([WEA] = 7 OR [IO] = 3) AND ").repeated(20)));
    // Both reports print the same row, so the difference in height comes from the filter text
    // alone. BodyTop must move down as well, or the rows would run into the taller header.
    EXPECT_GT(wrapped->HeaderHeight(), plain->HeaderHeight() + 20);
    EXPECT_GT(wrapped->BodyTop(), plain->BodyTop() + 20);
}

TEST_F(LogReportTest, HtmlIsOneLinkedFilePerPage) {
    LogTable big;
    LogGeneratorOptions options;
    LogGenerator::FillRows(big, 200, options);
    std::vector<qsizetype> rows(200);
    std::iota(rows.begin(), rows.end(), 0);
    const auto report = LogReport::Make(big, identity, Request(rows));
    const QString path = Path(QStringLiteral("log.html"));
    ASSERT_EQ(
        ReportOutput::WriteHtml(*report, path, {}, ReportOutput::HtmlNavigationTitles("de"), {}),
        ReportOutcome::Written);
    const qsizetype pages = report->PageCount();
    ASSERT_GE(pages, 3);
    const QString first = QString::fromUtf8(TestSupport::ReadFile(path));
    // The first page has the plain file name and the second one ends in _2, while HtmlPagePath
    // counts from 0: index 1 is log_2.html.
    EXPECT_TRUE(first.contains(QStringLiteral("href='log_2.html' title='Nächste Seite'")));
    EXPECT_TRUE(first.contains(QStringLiteral("Kein Filter")));
    const QString second =
        QString::fromUtf8(TestSupport::ReadFile(Path(QStringLiteral("log_2.html"))));
    EXPECT_TRUE(second.contains(QStringLiteral("href='log.html'")));
    EXPECT_TRUE(second.contains(QStringLiteral("href='log_3.html'")));
    EXPECT_TRUE(QFile::exists(ReportOutput::HtmlPagePath(path, pages - 1)));
    // Index pages is one past the last page, so a file there would be one page too many.
    EXPECT_FALSE(QFile::exists(ReportOutput::HtmlPagePath(path, pages)));
    // Nothing of the export's scratch folder is left.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        pages);
}

TEST_F(LogReportTest, StoppedOrFailedExportLeavesTheOldFile) {
    LogTable big;
    LogGenerator::FillRows(big, 2000, LogGeneratorOptions());
    std::vector<qsizetype> rows(2000);
    std::iota(rows.begin(), rows.end(), 0);
    for (const char* name : {"old.pdf", "old.html"}) {
        const QString path = Path(QString::fromLatin1(name));
        ASSERT_TRUE(TestSupport::WriteFile(path, "the good old file"));
        StopRequest stop;
        ReportJob job;
        job.stop = &stop;
        job.progress = [&](const Progress& p) {
            // The stop comes in the pass that writes the pages, when output is already under way,
            // and not during the layout before it. This is the moment at which the old file could
            // be lost.
            if (p.pass == PagesPass && p.rowsDone == 3) stop.Request();
        };
        const auto report = LogReport::Make(big, identity, Request(rows));
        // Index 4 is the first letter of the extension: 'p' in old.pdf, 'h' in old.html.
        const ReportOutcome outcome = name[4] == 'p'
                                          ? ReportOutput::WritePdf(*report, path, {}, job)
                                          : ReportOutput::WriteHtml(*report, path, {}, {}, job);
        EXPECT_EQ(outcome, ReportOutcome::Cancelled);
        EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("the good old file"));
    }
    // The stopped HTML export must not leave its further pages next to the old file either.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("old_2.html"))));
    const auto report = LogReport::Make(table, identity, Request({1}));
    // A folder that does not exist is reported as CannotCreate, unlike the WriteFailed that a
    // single blocked page gives in the next test.
    EXPECT_EQ(ReportOutput::WritePdf(*report, Path(QStringLiteral("no/such/dir.pdf")), {}, {}),
              ReportOutcome::CannotCreate);
    EXPECT_EQ(
        ReportOutput::WriteHtml(*report, Path(QStringLiteral("no/such/dir.html")), {}, {}, {}),
        ReportOutcome::CannotCreate);
}

// A shorter export removes the pages of an earlier, longer one beyond its last page, but only
// pages of ours that follow on; a failure names the page at fault.
TEST_F(LogReportTest, HtmlPagesOfALongerExportGoAndFailuresNameTheirPage) {
    LogTable big;
    LogGenerator::FillRows(big, 200, LogGeneratorOptions());
    std::vector<qsizetype> rows(200);
    std::iota(rows.begin(), rows.end(), 0);
    const auto longer = LogReport::Make(big, identity, Request(rows));
    const auto shorter = LogReport::Make(table, identity, Request({1}));
    const QString path = Path(QStringLiteral("log.html"));
    ASSERT_EQ(ReportOutput::WriteHtml(*longer, path, {}, {}, {}), ReportOutcome::Written);
    const qsizetype pages = longer->PageCount();
    ASSERT_GE(pages, 4);
    // Beyond the old set: a page-like file that is not ours stays.
    const QString foreign = ReportOutput::HtmlPagePath(path, pages);
    ASSERT_TRUE(TestSupport::WriteFile(foreign, "<!DOCTYPE html>\n<html>my own notes"));

    ASSERT_EQ(ReportOutput::WriteHtml(*shorter, path, {}, {}, {}), ReportOutcome::Written);
    ASSERT_EQ(shorter->PageCount(), 1);
    // The loop starts at index 1 because index 0 is log.html, which the shorter export has just
    // written anew.
    for (qsizetype page = 1; page < pages; ++page)
        EXPECT_FALSE(QFile::exists(ReportOutput::HtmlPagePath(path, page))) << page;
    EXPECT_TRUE(QFile::exists(foreign));

    // Page 3 cannot be written (a folder stands in its place): the message names page 3.
    const QString third = ReportOutput::HtmlPagePath(path, 2);
    ASSERT_TRUE(QDir().mkdir(third));
    QString error;
    QString failed;
    EXPECT_EQ(ReportOutput::WriteHtml(*longer, path, {}, {}, {}, &error, &failed),
              ReportOutcome::WriteFailed);
    EXPECT_EQ(failed, third);
    EXPECT_FALSE(error.isEmpty());
    // Page 2 comes before the blocked page, yet it must not remain: a failed export leaves no
    // partial set of new pages.
    EXPECT_FALSE(QFile::exists(ReportOutput::HtmlPagePath(path, 1)));
}

}  // namespace
