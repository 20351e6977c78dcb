// The filter text and sort of the window's grid, given to orvane4-cli, select the same rows in
// the same order: the command line's CSV equals byte for byte the CSV of the window's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include "core/app/HeaderLine.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "core/report/LogCsvWriter.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/GridFilterBar.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "testlog/LogGenerator.h"
#include "tests/support/TestSupport.h"

namespace {

// Keys of the column's filter values shown as one of `texts` (the blanks text for Null).
std::vector<qint64> KeysOf(const LogGridModel& model, int column, const QStringList& texts) {
    // Keeps the order of FilterValues(). An empty string in the texts picks the Null key, which is
    // compared as QString() and never passed to ValueText().
    std::vector<qint64> keys;
    for (qint64 key : model.FilterValues(column))
        if (texts.contains(key == ViewColumns::NullKey ? QString() : model.ValueText(column, key)))
            keys.push_back(key);
    return keys;
}

TEST(GridCliExport, TheGridsFilterTextAndSortGiveTheWindowsCsvByteForByte) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("log.ov4"));
    // Captions and value texts depend on the language, so the filter text differs between the
    // rounds and the command line has to read it in each.
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("uk")}) {
        SCOPED_TRACE(language.toStdString());
        TranslationTable logTexts(QStringLiteral("LogTexts"));
        logTexts.SetLanguage(language);
        {
            // The generated table lives only in this block. What the window shows below therefore
            // comes from the file, the same source the command line reads.
            LogTable generated;
            LogGeneratorOptions options;
            options.Turbines = 4;
            LogGenerator::FillRows(generated, 3000, options);
            ModuleIdentity identity;
            SetUnknown(identity, logTexts);
            ASSERT_EQ(SaveLogFile(logPath, generated, identity, logTexts).outcome,
                      SaveOutcome::Complete);
        }
        // The window: the file loaded as the program loads it, filtered in three columns and
        // sorted by date, newest first.
        LogTable table;
        ModuleIdentity identity;
        ASSERT_EQ(LoadLogFile(logPath, table, identity, logTexts).outcome, LoadOutcome::Complete);
        LogGrid grid(&table);
        grid.SetLanguage(language);
        grid.AttachTable();
        LogGridModel* model = grid.Model();
        // All event kinds but one, two turbines, all receptors but one.
        std::vector<qint64> events = model->FilterValues(ViewColumns::Ereignis);
        // Dropping one value makes this a real filter; with all values kept, the column might not
        // restrict anything.
        events.erase(events.begin());
        model->SetColumnFilter(ViewColumns::Ereignis, events);
        // Chosen by the shown texts, since the keys behind "1" and "3" need not be those numbers.
        model->SetColumnFilter(ViewColumns::WEA, KeysOf(*model, ViewColumns::WEA, {"1", "3"}));
        std::vector<qint64> io = model->FilterValues(ViewColumns::IO);
        io.pop_back();
        model->SetColumnFilter(ViewColumns::IO, io);
        grid.SortByColumn(ViewColumns::Datum, Qt::DescendingOrder);
        const std::vector<qsizetype> shown = grid.ShownRows();
        // Guards against an empty comparison: enough rows must remain for the order to matter, and
        // some must be gone, or a command line that ignored the filter would pass too.
        ASSERT_GT(shown.size(), 10u);
        ASSERT_LT(shown.size(), size_t(table.RowCount()));

        // The text is taken from the filter bar's context menu, as a user would.
        grid.FilterBar()->CopyAction()->trigger();
        const QString filterText = QApplication::clipboard()->text();
        ASSERT_EQ(filterText, grid.FilterText());
        // The joining word shows that more than one column went into the text.
        ASSERT_TRUE(filterText.contains(QStringLiteral(" AND ")));

        CsvExportRequest request;
        request.columns = DefaultReportColumns();
        // The window's side exports exactly these rows in this order and does no filtering of its
        // own; the filter text is handed over beside them. The command line gets no row list and
        // has to work out the same selection from the text.
        request.allRows = false;
        request.rows = shown;
        request.filterText = grid.FilterText();
        TranslationTable headerTexts(QStringLiteral("ReportColumns"));
        headerTexts.SetLanguage(language);
        const QString windowCsv = dir.filePath(QStringLiteral("window.csv"));
        ASSERT_TRUE(WriteLogCsv(windowCsv, table, request, headerTexts).ok);

        const QString cliCsv = dir.filePath(QStringLiteral("cli.csv"));
        // The caption in the sort argument and the names in the filter are in the round's
        // language, so --lang has to match them.
        const auto result = TestSupport::Run(
            TestSupport::BinaryPath(QStringLiteral("orvane4-cli")),
            {QStringLiteral("export"), logPath, QStringLiteral("--csv"), cliCsv,
             QStringLiteral("--filter"), filterText, QStringLiteral("--sort"),
             ViewColumns::Caption(ViewColumns::Datum, language) + QStringLiteral(":desc"),
             QStringLiteral("--lang"), language});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(cliCsv), TestSupport::ReadFile(windowCsv));
    }
}

TEST(GridCliExport, ABadFilterOrSortColumnEndsWithAMessageAndExitCode1) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("log.ov4"));
    TranslationTable logTexts(QStringLiteral("LogTexts"));
    LogTable table;
    LogGeneratorOptions options;
    LogGenerator::FillRows(table, 50, options);
    ModuleIdentity identity;
    SetUnknown(identity, logTexts);
    ASSERT_EQ(SaveLogFile(logPath, table, identity, logTexts).outcome, SaveOutcome::Complete);
    const QString cli = TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
    // Arguments for one call and the whole message expected on the error stream, compared after
    // trimming.
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each row breaks one thing. "[WEA] = " is 8 characters long, so the missing value is reported
    // at character 9. "Wetter" is no column at all, while in "WTG:up" the complaint is about the
    // direction and not the column.
    const Case cases[] = {
        {{QStringLiteral("rows"), logPath, QStringLiteral("--filter"), QStringLiteral("[WEA] = ")},
         "Filter, character 9: a value expected"},
        {{QStringLiteral("stats"), QStringLiteral("shadow"), logPath, QStringLiteral("--sort"),
          QStringLiteral("Wetter")},
         "Unknown column to sort by: Wetter"},
        {{QStringLiteral("export"), logPath, QStringLiteral("--csv"), dir.filePath("x.csv"),
          QStringLiteral("--sort"), QStringLiteral("WTG:up")},
         "Sort direction is asc or desc: WTG:up"},
    };
    for (const Case& c : cases) {
        // All cases run in the same language, in which "WTG" has to be accepted as a caption for
        // the third one to reach its direction.
        const auto result = TestSupport::Run(cli, c.args + QStringList{"--lang", "uk"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.trimmed(), QByteArray(c.message));
        // Nothing may reach standard output, so a script reading it cannot mistake a part for a
        // result.
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The arguments are checked before the export creates its file, so a bad sort leaves none
    // behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
    // A good sort in rows: the window's order.
    const auto rows = TestSupport::Run(
        cli, {QStringLiteral("rows"), logPath, QStringLiteral("--sort"), QStringLiteral("wea:desc"),
              QStringLiteral("--filter"), QStringLiteral("[Ereignis] IS NULL")});
    // Run without --lang and with "wea" in lower case: the column is still found, and a filter for
    // blanks is valid whether or not rows match.
    EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
}

}  // namespace
