// Loading a million rows as the window does it, against the core's load alone: the grid is
// detached, the file loaded with the progress going to labels through queued calls (as the
// progress window gets it), then the grid attached, its first row made current and painted.
// The window should add at most a tenth to the core's load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "core/app/LogTable.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "gui/grid/GridView.h"
#include "gui/grid/LogGrid.h"
#include "testlog/LogGenerator.h"

namespace {

// Times the load of one generated file twice, into a bare table and into the table behind a
// visible grid, so the gap between the two figures is the window's share. Both benchmarks read the
// same file and check the loaded row count against Rows. The file is written once, before the
// first benchmark starts, and its temporary folder lives until the program ends.
constexpr qsizetype Rows = 1000000;

const TranslationTable& MainTexts() {
    static const TranslationTable texts(QStringLiteral("TMainForm"));
    return texts;
}

struct File {
    QTemporaryDir dir{(qEnvironmentVariableIsEmpty("ORVANE4_BENCH_DIR")
                           ? QDir::tempPath()
                           : qEnvironmentVariable("ORVANE4_BENCH_DIR")) +
                      QStringLiteral("/bench_grid_load_XXXXXX")};
    // Members are initialised in the order they are declared, so dir has to stay above path.
    QString path = dir.filePath(QStringLiteral("log.ov4"));
    File() {
        LogTable table;
        LogGeneratorOptions options;
        options.Turbines = 8;
        options.Receptors = 12;
        options.ProtocolLevel = 5;
        LogGenerator::FillRows(table, Rows, options);
        ModuleIdentity identity;
        identity.ModuleName = QStringLiteral("SWM 1");
        identity.ProtocolVersion = QStringLiteral("1.5");
        SaveLogFile(path, table, identity, MainTexts());
    }
};

File& Data() {
    static File file;
    return file;
}

void BM_CoreLoad(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh table for each pass, so building and freeing it is part of the measured time.
        LogTable table;
        ModuleIdentity identity;
        if (LoadLogFile(Data().path, table, identity, MainTexts()).rowsLoaded != Rows)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_CoreLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadIntoShownGrid(benchmark::State& state) {
    LogTable table;
    LogGrid grid(&table);
    WindowSettings settings;
    settings.Colums.fill(true);
    grid.ApplySettings(settings);
    grid.resize(1400, 800);
    QLabel count, date;
    grid.show();
    // Handles the events of the first show here, before the timed loop.
    QApplication::processEvents();
    for (auto _ : state) {
        // The grid lets go of the table before it is cleared and refilled, and takes it back only
        // after the load.
        grid.DetachTable();
        table.Clear();
        ModuleIdentity identity;
        LoadOptions options;
        options.progress = [&](const Progress& p) {
            // Turned into a string at once: the queued call runs later and must not refer to p.
            const QString rows = QString::number(p.rowsDone);
            QMetaObject::invokeMethod(
                &count, [&count, rows] { count.setText(rows); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                &date, [&date, text = p.dateText] { date.setText(text); }, Qt::QueuedConnection);
        };
        if (LoadLogFile(Data().path, table, identity, MainTexts(), options).rowsLoaded != Rows)
            state.SkipWithError("load failed");
        // Runs the queued label updates inside the timed part; without this their cost would be
        // missing from the figure.
        QApplication::processEvents();
        grid.AttachTable();
        // repaint() paints before it returns, whereas update() would only schedule it.
        grid.View()->viewport()->repaint();
    }
}
BENCHMARK(BM_LoadIntoShownGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
