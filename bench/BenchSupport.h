#pragma once
// What the benchmark programs share: a scratch folder for their files, the million-row log they
// measure on, and a main() that runs them with a QApplication on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "core/log/LogTable.h"
#include "testlog/LogGenerator.h"

namespace BenchSupport {

constexpr qsizetype MillionRows = 1000000;

// A scratch folder below $ORVANE4_BENCH_DIR (a disk that is not a RAM disk) or the temp folder.
inline QString ScratchTemplate(const QString& name) {
    const QString base = qEnvironmentVariableIsEmpty("ORVANE4_BENCH_DIR")
                             ? QDir::tempPath()
                             : qEnvironmentVariable("ORVANE4_BENCH_DIR");
    return base + u'/' + name + QStringLiteral("_XXXXXX");
}

// The generated log of the grid's benchmarks: eight turbines, twelve receptors.
inline LogGeneratorOptions GridLogOptions() {
    LogGeneratorOptions options;
    options.Turbines = 8;
    options.Receptors = 12;
    options.ProtocolLevel = 5;
    return options;
}

inline void FillGridLog(LogTable& table, qsizetype rows = MillionRows) {
    LogGenerator::FillRows(table, rows, GridLogOptions());
}

// main() of a benchmark program with widgets: offscreen unless told otherwise, a settings folder
// of its own, `prepare` (building data) before the first benchmark.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& prepare) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(ScratchTemplate(QStringLiteral("bench_home")));
    if (qEnvironmentVariableIsEmpty("ORVANE4_HOME")) qputenv("ORVANE4_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (prepare) prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
