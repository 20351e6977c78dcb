// Speed of the log grid on a million generated rows: sorting (against a plain stable sort of
// a million 64-bit keys), filtering, filter drop-down values, grouping, markings, a language
// switch and the view itself (reset after a sort, painting after a scroll). The main window's
// figures, end to end, are in bench_main_window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <random>

#include "bench/BenchSupport.h"
#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"
#include "core/view/LogFilterParser.h"
#include "core/view/LogView.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "gui/grid/RowMarking.h"

namespace {

constexpr qsizetype Rows = BenchSupport::MillionRows;
constexpr int ColDatum = 1;
constexpr int ColWEA = 4;
constexpr int ColEreignis = 15;

LogTable& Table() {
    static LogTable table = [] {
        LogTable t;
        BenchSupport::FillGridLog(t);
        return t;
    }();
    return table;
}

std::vector<qint64> KeysWithText(const LogGridModel& model, int column, const QString& text) {
    std::vector<qint64> keys;
    for (qint64 key : model.FilterValues(column))
        if (model.ValueText(column, key) == text) keys.push_back(key);
    return keys;
}

void BM_StableSortBaseline(benchmark::State& state) {
    std::mt19937_64 random(7);
    std::vector<uint64_t> keys(Rows);
    for (auto& k : keys) k = random();
    for (auto _ : state) {
        std::vector<uint64_t> copy = keys;
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StableSortBaseline)->Unit(benchmark::kMillisecond);

// Sort of all rows by one column, alternating the direction so each run sorts for real.
void BM_Sort(benchmark::State& state) {
    LogGridModel model(&Table());
    model.Attach();
    const int column = int(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        model.Sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(model.ShownRows().data());
    }
    state.SetLabel(ViewColumns::Name(column).toStdString());
}
BENCHMARK(BM_Sort)->Arg(ColDatum)->Arg(ColWEA)->Arg(ColEreignis)->Unit(benchmark::kMillisecond);

void BM_ApplyAndClearFilter(benchmark::State& state) {
    LogGridModel model(&Table());
    model.Attach();
    const auto start = KeysWithText(model, ColEreignis, QStringLiteral("  Start WEA"));
    for (auto _ : state) {
        model.SetColumnFilter(ColEreignis, start);
        model.SetColumnFilter(ColWEA, {1});
        benchmark::DoNotOptimize(model.ShownRows().size());
        model.ClearFilter();
    }
}
BENCHMARK(BM_ApplyAndClearFilter)->Unit(benchmark::kMillisecond);

// The command line's path: a filter text of three columns read and applied to a million rows.
void BM_ParseAndApplyFilterText(benchmark::State& state) {
    const QString text = QStringLiteral(
        "[Ereignis] IN ('  Start WEA', '  Stop WEA') AND [WEA] IN (1, 2, 3) AND "
        "([IO] IN (0, 1, 2) OR [IO] IS NULL)");
    LogView view(&Table());
    for (auto _ : state) {
        const LogFilterParse parse = ParseLogFilter(text);
        if (!parse.filter) {
            static const std::string message =
                parse.error.Message(QStringLiteral("uk")).toStdString();
            state.SkipWithError(message.c_str());
            return;
        }
        view.SetFilter(*parse.filter);
        view.Rebuild();
        benchmark::DoNotOptimize(view.ShownRows().size());
    }
    state.SetLabel(std::to_string(view.ShownRows().size()) + " rows shown");
}
BENCHMARK(BM_ParseAndApplyFilterText)->Unit(benchmark::kMillisecond);

// Values of a filter drop-down while another column is filtered.
void BM_FilterDropDownValues(benchmark::State& state) {
    LogGridModel model(&Table());
    model.Attach();
    model.SetColumnFilter(ColWEA, {1, 2});
    const int column = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(model.FilterValues(column).size());
    state.SetLabel(ViewColumns::Name(column).toStdString());
}
BENCHMARK(BM_FilterDropDownValues)
    ->Arg(0)
    ->Arg(ColDatum)
    ->Arg(ColEreignis)
    ->Unit(benchmark::kMillisecond);

void BM_GroupByDatumAndWEA(benchmark::State& state) {
    LogGridModel model(&Table());
    model.Attach();
    for (auto _ : state) {
        model.GroupBy(ColDatum);
        model.GroupBy(ColWEA);
        benchmark::DoNotOptimize(model.rowCount());
        model.ClearGrouping();
    }
}
BENCHMARK(BM_GroupByDatumAndWEA)->Unit(benchmark::kMillisecond);

// Switching a marking and colouring one screen of rows.
void BM_ToggleMarking(benchmark::State& state) {
    LogGridModel model(&Table());
    model.Attach();
    const int stop = RowMarkingIndex(QStringLiteral("StopWEA"));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        model.Markings().SetEnabled(stop, on);
        model.MarkingsChanged();
        for (int row = 0; row < 60; ++row)
            benchmark::DoNotOptimize(model.index(row, ColWEA).data(Qt::BackgroundRole));
    }
}
BENCHMARK(BM_ToggleMarking)->Unit(benchmark::kMicrosecond);

// A language switch as the main window runs it: detach, rewrite event texts, attach.
void BM_LanguageSwitch(benchmark::State& state) {
    LogTable& table = Table();
    LogGridModel model(&table);
    model.Attach();
    model.SetColumnFilter(ColEreignis,
                          KeysWithText(model, ColEreignis, QStringLiteral("  Stop WEA")));
    TranslationTable texts(QStringLiteral("LogTexts"));
    const QStringList languages = {QStringLiteral("uk"), QStringLiteral("de")};
    int i = 0;
    for (auto _ : state) {
        const QString language = languages[i++ % 2];
        texts.SetLanguage(language);
        model.Detach();
        table.RewriteEventTexts([&](int code) { return FormatEventText(code, texts); },
                                QStringLiteral("  "));
        model.SetLanguage(language);
        model.Attach();
        benchmark::DoNotOptimize(model.ShownRows().size());
    }
    if (i % 2 == 1) {  // leave the table German for the other benchmarks
        texts.SetLanguage(QStringLiteral("de"));
        table.RewriteEventTexts([&](int code) { return FormatEventText(code, texts); },
                                QStringLiteral("  "));
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

struct ShownGrid {
    LogGrid grid{&Table()};
    ShownGrid() {
        WindowSettings settings;
        settings.Colums.fill(true);
        settings.RowColors[QStringLiteral("StopWEA")] = true;
        settings.RowColors[QStringLiteral("StartWEA")] = true;
        grid.ApplySettings(settings);
        grid.resize(1400, 800);
        grid.AttachTable();
        grid.show();
        QApplication::processEvents();
    }
};

// Header click on a shown grid: sort plus the view's reset and repaint.
void BM_ViewSortAndRepaint(benchmark::State& state) {
    ShownGrid shown;
    bool descending = false;
    for (auto _ : state) {
        shown.grid.SortByColumn(ColDatum, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        shown.grid.View()->viewport()->repaint();
    }
}
BENCHMARK(BM_ViewSortAndRepaint)->Unit(benchmark::kMillisecond);

// Scrolling: one page down and the repaint of all visible cells.
void BM_ViewScrollPage(benchmark::State& state) {
    ShownGrid shown;
    QScrollBar* bar = shown.grid.View()->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + bar->pageStep() * 97) % std::max(1, bar->maximum());
        bar->setValue(value);
        shown.grid.View()->viewport()->repaint();
    }
}
BENCHMARK(BM_ViewScrollPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWidgetBenchmarks(argc, argv, [] { Table(); });
}
