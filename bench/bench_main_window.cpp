// The main window on a million rows, end to end, as a user meets it: a file loaded through the
// window's "Öffnen" path, header clicks, a value chosen in a column's filter drop-down and the
// filter cleared in the filter bar, rows grouped by a header dropped on the group-by box,
// Ctrl+End and Ctrl+Home in the grid, a row marking and the language switched from the menus. Every
// window figure runs until the grid's viewport has painted the result after the step. Beside them,
// in the same run, the same steps without the window: the core's load of the same file (what
// `orvane4-cli info` does) and the grid model's sort, filter and grouping, so that the difference
// is what the window adds. The counter grid_ms is the grid's own share of a window figure: from the
// moment its model has the new rows to the painted result (the item view's layout of the rows and
// the paint).
//
//   nice -n 19 build/bin/bench_main_window
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <memory>

#include "bench/BenchSupport.h"
#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "core/view/ViewColumns.h"
#include "gui/app/MainForm.h"
#include "gui/grid/FlatView.h"
#include "gui/grid/GridFilterBar.h"
#include "gui/grid/GridFilterListModel.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/GridGroupByBox.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/GroupView.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "tests/gui/MainFormProbe.h"

namespace {

using BenchSupport::MillionRows;
using Clock = std::chrono::steady_clock;
constexpr int ColDatum = 1;
constexpr int ColWEA = 4;

const TranslationTable& LogTexts() {
    static const TranslationTable texts(QStringLiteral("LogTexts"));
    return texts;
}

struct File {
    QTemporaryDir dir{BenchSupport::ScratchTemplate(QStringLiteral("bench_main_window"))};
    QString path = dir.filePath(QStringLiteral("log.ov4"));
    File() {
        LogTable table;
        BenchSupport::FillGridLog(table);
        ModuleIdentity identity;
        identity.ModuleName = QStringLiteral("SWM 1");
        identity.ProtocolVersion = QStringLiteral("1.5");
        SaveLogFile(path, table, identity, LogTexts());
    }
};

File& Data() {
    static File file;
    return file;
}

// Notes every paint of some widgets.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) widget->installEventFilter(this);
    }
    void Reset() { painted_ = false; }
    // Handles events until the widget has painted since Reset(); false after a minute without.
    bool Wait() {
        QElapsedTimer timer;
        timer.start();
        while (!painted_ && timer.elapsed() < 60000) QApplication::processEvents();
        return painted_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

// The main window as a user sets it up: every column ticked in "Ansicht", two markings, the
// group-by box on, 1400 x 900 pixels.
struct Window {
    TMainForm form{{QStringLiteral("/debug")}};
    LogGrid* grid = MainFormProbe(form).Grid();
    PaintWatch gridPaint{grid->Flat()->viewport(), grid->Grouped()->viewport()};
    bool loaded = false;
    // When the grid last took new rows (attached, filtered, sorted, grouped) and when the last
    // timed step had painted: what lies between is the grid's own share of a step.
    Clock::time_point rowsChanged;
    Clock::time_point painted;

    Window() {
        QObject::connect(grid, &LogGrid::ShownRowsChanged, [this] { rowsChanged = Clock::now(); });
        for (int n = 0; n < GridColumnCount; ++n)
            if (!grid->ViewAction(n)->isChecked()) grid->ViewAction(n)->trigger();
        for (const char* key : {"StopWEA", "StartWEA"})
            if (QAction* action = form.findChild<QAction*>(QString::fromLatin1(key)))
                if (!action->isChecked()) action->trigger();
        if (QAction* box = form.findChild<QAction*>(QStringLiteral("BarButtonErweiteterFilter")))
            if (!box->isChecked()) box->trigger();
        form.resize(1400, 900);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) qWarning("the main window was not shown");
        QApplication::processEvents();
    }

    // Runs `step` and handles events until the grid has painted after it; returns the seconds it
    // took. Paints during the step (the grid while a progress window is up) do not count.
    double Timed(const std::function<void()>& step) {
        const auto start = Clock::now();
        step();
        gridPaint.Reset();
        const bool done = gridPaint.Wait();
        painted = Clock::now();
        const double seconds = std::chrono::duration<double>(painted - start).count();
        return done ? seconds : -1;
    }

    void Load() {
        MainFormProbe(form).LoadFile(Data().path, true);
        loaded = MainFormProbe(form).MemData().RowCount() == MillionRows;
    }

    QPoint HeaderPoint(int column) const {
        const GridHeaderView* header = grid->Header();
        // Left of the centre: clear of the filter button and the sort arrow at the right.
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 3,
                      header->height() / 2);
    }
    void ClickHeader(int column) {
        QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, HeaderPoint(column));
    }
};

Window& TheWindow() {
    static Window* window = new Window;  // lives to the end of the program
    return *window;
}

// The loaded window, or an error for the benchmark.
Window* LoadedWindow(benchmark::State& state) {
    Window& window = TheWindow();
    if (!window.loaded) window.Timed([&] { window.Load(); });  // laid out and painted
    if (!window.loaded) {
        state.SkipWithError("load failed");
        return nullptr;
    }
    return &window;
}

bool Record(benchmark::State& state, double seconds) {
    if (seconds < 0) {
        state.SkipWithError("the grid did not paint");
        return false;
    }
    state.SetIterationTime(seconds);
    return true;
}

// The grid's share of the last timed step: from its new rows to their paint (row layout and
// paint), in milliseconds. Reported as the counter "grid_ms", averaged over the iterations.
double GridShare(const Window& window) {
    return std::chrono::duration<double, std::milli>(window.painted - window.rowsChanged).count();
}
void ReportGridShare(benchmark::State& state, double sumMs) {
    state.counters["grid_ms"] = benchmark::Counter(sumMs, benchmark::Counter::kAvgIterations);
}

// ---- the core and the model alone -----------------------------------------------------------

// The core's load of the file into a new table, freed again; false when it failed.
bool CoreLoad() {
    LogTable table;
    ModuleIdentity identity;
    return LoadLogFile(Data().path, table, identity, LogTexts()).rowsLoaded == MillionRows;
}

void BM_CoreLoad(benchmark::State& state) {
    for (auto _ : state)
        if (!CoreLoad()) state.SkipWithError("load failed");
}

// The model of the grid over the window's table, without a view.
struct Model {
    LogGridModel model;
    explicit Model(const LogTable* table) : model(table) { model.Attach(); }
};

void BM_ModelSort(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    Model m(&MainFormProbe(window->form).MemData());
    const int column = int(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        m.model.Sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
    state.SetLabel(ViewColumns::Name(column).toStdString());
}

std::vector<qint64> KeysWithText(const LogGridModel& model, int column, const QString& text) {
    std::vector<qint64> keys;
    for (qint64 key : model.FilterValues(column))
        if (model.ValueText(column, key).trimmed() == text) keys.push_back(key);
    return keys;
}

void BM_ModelFilterValues(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    Model m(&MainFormProbe(window->form).MemData());
    for (auto _ : state) benchmark::DoNotOptimize(m.model.FilterValues(ViewColumns::Ereignis));
}

void BM_ModelFilterAndClear(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    Model m(&MainFormProbe(window->form).MemData());
    const auto keys = KeysWithText(m.model, ViewColumns::Ereignis, QStringLiteral("Start WEA"));
    for (auto _ : state) {
        m.model.SetColumnFilter(ViewColumns::Ereignis, keys);
        m.model.ClearFilter();
    }
}

void BM_ModelGroupAndClear(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    Model m(&MainFormProbe(window->form).MemData());
    const int column = int(state.range(0));
    for (auto _ : state) {
        m.model.GroupBy(column);
        m.model.ClearGrouping();
    }
    state.SetLabel(ViewColumns::Name(column).toStdString());
}

// ---- the window -----------------------------------------------------------------------------

// "Öffnen" after its dialog: progress window, load, the grid attached and painted. Each iteration
// also runs the core's load just before (not in the figure), so that the counter x_core, the
// window's time over the core's, compares the two under the same load of the machine.
void BM_WindowLoad(benchmark::State& state) {
    Window& window = TheWindow();
    double gridMs = 0;
    double windowSeconds = 0;
    double coreSeconds = 0;
    for (auto _ : state) {
        const auto coreStart = Clock::now();
        if (!CoreLoad()) state.SkipWithError("load failed");
        coreSeconds += std::chrono::duration<double>(Clock::now() - coreStart).count();
        const double seconds = window.Timed([&] { window.Load(); });
        if (!Record(state, seconds)) return;
        if (!window.loaded) state.SkipWithError("load failed");
        windowSeconds += seconds;
        gridMs += GridShare(window);
    }
    ReportGridShare(state, gridMs);
    if (coreSeconds > 0) state.counters["x_core"] = windowSeconds / coreSeconds;
    state.counters["core_ms"] =
        benchmark::Counter(coreSeconds * 1000, benchmark::Counter::kAvgIterations);
}

// One click on a column header; the clicks alternate between ascending and descending.
void BM_WindowHeaderClick(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    const int column = int(state.range(0));
    double gridMs = 0;
    for (auto _ : state) {
        if (!Record(state, window->Timed([&] { window->ClickHeader(column); }))) return;
        gridMs += GridShare(*window);
    }
    ReportGridShare(state, gridMs);
    state.SetLabel(ViewColumns::Name(column).toStdString());
    window->grid->SortByColumn(-1, Qt::AscendingOrder);
}

// The filter drop-down of Ereignis: opening it (until it has painted), ticking "Start WEA" and
// OK (until the grid has painted), then the filter bar's clear mark (until the grid has painted).
void BM_WindowFilter(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    const int column = ViewColumns::Ereignis;
    const int step = int(state.range(0));
    const char* const labels[] = {"open drop-down", "tick + OK", "clear in filter bar"};
    double gridMs = 0;
    for (auto _ : state) {
        QElapsedTimer opened;
        opened.start();
        QTest::mouseClick(window->grid->Header()->viewport(), Qt::LeftButton, {},
                          window->grid->Header()->FilterButtonRect(column).center());
        auto* popup = window->grid->findChild<GridFilterPopup*>();
        if (!popup) {
            state.SkipWithError("no filter drop-down");
            return;
        }
        PaintWatch popupPaint{popup->List()->viewport()};
        popupPaint.Wait();
        const double openSeconds = opened.nsecsElapsed() / 1e9;

        QListView* list = popup->List();
        int row = -1;
        for (int i = 0; i < popup->ListModel()->rowCount() && row < 0; ++i)
            if (popup->ListModel()->index(i, 0).data().toString().trimmed() ==
                QLatin1String("Start WEA"))
                row = i;
        if (row < 0) {
            state.SkipWithError("no Start WEA in the drop-down");
            return;
        }
        const QModelIndex index = popup->ListModel()->index(row, 0);
        list->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QPushButton* ok = nullptr;
        for (QPushButton* button : popup->findChildren<QPushButton*>())
            if (button->isDefault()) ok = button;
        const double applySeconds =
            window->Timed([&] { ok ? QTest::mouseClick(ok, Qt::LeftButton) : popup->Accept(); });
        const double applyGridMs = GridShare(*window);
        if (window->grid->Model()->ShownRows().size() >= size_t(MillionRows)) {
            state.SkipWithError("the filter did not apply");
            return;
        }
        const double clearSeconds = window->Timed(
            [&] { QTest::mouseClick(window->grid->FilterBar()->ClearButton(), Qt::LeftButton); });
        const double seconds[] = {openSeconds, applySeconds, clearSeconds};
        if (!Record(state, seconds[step])) return;
        if (step > 0) gridMs += step == 1 ? applyGridMs : GridShare(*window);
    }
    if (step > 0) ReportGridShare(state, gridMs);
    state.SetLabel(labels[step]);
}

// A header dropped on the group-by box, then the item's close mark.
void BM_WindowGroup(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    const int column = int(state.range(0));
    const bool ungroup = state.range(1) != 0;
    GridGroupByBox* box = window->grid->GroupByBox();
    double gridMs = 0;
    for (auto _ : state) {
        const double groupSeconds = window->Timed([&] {
            QMimeData mime;
            mime.setData(QString::fromLatin1(GridHeaderView::MimeType),
                         QByteArray::number(column) + " header");
            // What the box's drop event does (a drag cannot run without a window system).
            box->HandleDrop(&mime, box->rect().center());
        });
        const double groupGridMs = GridShare(*window);
        if (window->grid->Model()->GroupColumns().empty()) {
            state.SkipWithError("not grouped");
            return;
        }
        const double ungroupSeconds = window->Timed(
            [&] { QTest::mouseClick(box, Qt::LeftButton, {}, box->CloseRect(0).center()); });
        if (!window->grid->Model()->GroupColumns().empty()) {
            state.SkipWithError("not ungrouped");
            return;
        }
        if (!Record(state, ungroup ? ungroupSeconds : groupSeconds)) return;
        gridMs += ungroup ? GridShare(*window) : groupGridMs;
    }
    ReportGridShare(state, gridMs);
    state.SetLabel(ViewColumns::Name(column).toStdString() + (ungroup ? " ungroup" : " group"));
}

// The shown item view's own layout of the shown rows (the grouped view keeps an entry per row, the
// flat one nothing per row), as it runs after every step that gives the grid new rows: the floor
// of a load, a filter or an ungroup.
void BM_WindowRowLayout(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    QAbstractItemView* view = window->grid->View();
    for (auto _ : state) view->doItemsLayout();
    state.counters["rows"] = double(window->grid->ShownRowCount());
}

// Ctrl+End and Ctrl+Home in the grid, alternating.
void BM_WindowScrollToEnd(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    QAbstractItemView* view = window->grid->View();
    view->setFocus();
    for (auto _ : state) {
        // To the other end from where the grid is (each run of the benchmark starts anew).
        const bool end = view->verticalScrollBar()->value() == 0;
        const double seconds = window->Timed(
            [&] { QTest::keyClick(view, end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier); });
        if (!Record(state, seconds)) return;
    }
}

// A marking entry of "Markierungen" switched on or off.
void BM_WindowMarking(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    QAction* entry = window->form.findChild<QAction*>(QStringLiteral("Schattenwurf"));
    if (!entry) {
        state.SkipWithError("no marking entry");
        return;
    }
    for (auto _ : state)
        if (!Record(state, window->Timed([&] { entry->trigger(); }))) return;
}

// English and back to German from "Sprachen": the event texts of every row are rewritten.
void BM_WindowLanguage(benchmark::State& state) {
    Window* window = LoadedWindow(state);
    if (!window) return;
    bool english = true;
    for (auto _ : state) {
        QAction* entry = window->form.findChild<QAction*>(
            english ? QStringLiteral("BarButtonEnglish") : QStringLiteral("BarButtonDeutsch"));
        english = !english;
        if (!entry || !Record(state, window->Timed([&] { entry->trigger(); }))) return;
    }
    if (!english) MainFormProbe(window->form).SwitchLanguage(QStringLiteral("de"));
}

void AllColumns(benchmark::internal::Benchmark* b) {
    for (int column = 0; column < ViewColumns::Shown; ++column) b->Arg(column);
}

}  // namespace

BENCHMARK(BM_CoreLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ModelSort)->Apply(AllColumns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowHeaderClick)->Apply(AllColumns)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ModelFilterValues)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelFilterAndClear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowFilter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ModelGroupAndClear)
    ->Arg(ColDatum)
    ->Arg(ColWEA)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WindowGroup)
    ->ArgsProduct({{ColDatum, ColWEA}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_WindowRowLayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowScrollToEnd)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WindowMarking)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WindowLanguage)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
    return BenchSupport::RunWidgetBenchmarks(argc, argv, [] { Data(); });
}
