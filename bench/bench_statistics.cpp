// Both statistics over 1,000,000 generated rows, beside loading the same rows from an .ov4 file
// (the calculations should take less than a third of the load). The counters tell the collected
// events and the bytes the result holds per event. The per-day compliance figures of the shadow
// statistics should add less than the calculation itself takes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <numeric>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/app/HeaderLine.h"
#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/ShadowStatistics.h"
#include "testlog/LogGenerator.h"

namespace {

// The fixture generates this many rows and BM_LoadOv4 demands the same number back, so a partial
// load is reported as an error and not as a fast time.
constexpr qsizetype RowCount = 1000000;

// Input shared by the benchmarks: the table in memory, the same rows as a file, and the row
// indices. QTemporaryDir deletes its directory when destroyed, so dir has to live as long as file
// is read.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    LogTable table;
    std::vector<qsizetype> rows;
    TranslationTable texts{QStringLiteral("LogTexts")};

    Fixture() {
        LogGeneratorOptions options;
        options.Seed = 7;
        LogGenerator::FillRows(table, RowCount, options);
        rows.resize(size_t(table.RowCount()));
        // The indices run from 0 to RowCount() - 1, so the statistics cover the whole table in its
        // order.
        std::iota(rows.begin(), rows.end(), qsizetype(0));
        ModuleIdentity identity;
        SetUnknown(identity, texts);
        identity.ProtocolLevel = 5;
        file = dir.filePath(QStringLiteral("bench.ov4"));
        SaveOptions save;
        save.seed = 1;
        // Without a complete file BM_LoadOv4 would have nothing to load, so the process ends here.
        if (SaveLogFile(file, table, identity, texts, save).outcome != SaveOutcome::Complete)
            qFatal("cannot write the benchmark file");
    }
};

// Built on the first call. main() makes that call before the benchmarks run, which keeps
// generating and saving out of their times.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_LoadOv4(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // Fresh objects in each pass, so that a load does not start with the rows of the one
        // before; creating and destroying them is part of the measured time.
        LogTable table;
        ModuleIdentity identity;
        const LoadResult result = LoadLogFile(f.file, table, identity, f.texts);
        if (result.rowsLoaded != RowCount) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.counters["rows"] = double(RowCount);
}

// Bytes in use on the heap (glibc), 0 where unknown.
double HeapInUse() {
#ifdef __GLIBC__
    return double(mallinfo2().uordblks);
#else
    return 0;
#endif
}

// Heap growth per collected event of one more calculation whose result is kept.
template <typename Calculate>
double HeapPerEvent(Calculate calculate) {
    // The result is still alive at the second reading, so the difference is what it keeps, without
    // the temporary memory calculate() has released. For example, 48,000,000 bytes more with
    // 1,000,000 events give 48 per event; without events the answer is 0.
    const double before = HeapInUse();
    const auto result = calculate();
    const double after = HeapInUse();
    size_t events = 0;
    for (const auto& liste : result.Lists) events += liste.Events.size();
    return events ? (after - before) / double(events) : 0;
}

template <typename Result>
void Counters(benchmark::State& state, const Result& result) {
    size_t events = 0;
    for (const auto& liste : result.Lists) events += liste.Events.size();
    state.counters["events"] = double(events);
    state.counters["lists"] = double(result.Lists.size());
    // MemoryBytes() is the result's own figure, to be compared with heap_bytes_per_event, which
    // comes from the allocator.
    state.counters["bytes_per_event"] = events ? double(result.MemoryBytes()) / double(events) : 0;
    state.counters["skipped"] = double(result.Skipped);
}

void BM_Schattenwurf(benchmark::State& state) {
    Fixture& f = Data();
    StopRequest stop;
    ShadowResult result;
    for (auto _ : state) {
        result = ShadowStatistics::Calculate(f.table, f.rows, stop);
        benchmark::DoNotOptimize(result.Lists.data());
    }
    Counters(state, result);
    // Counters() has read the result, so it is released before HeapPerEvent() builds another one;
    // the two are not held at the same time.
    result = {};
    state.counters["heap_bytes_per_event"] =
        HeapPerEvent([&] { return ShadowStatistics::Calculate(f.table, f.rows, stop); });
}

void BM_Standzeiten(benchmark::State& state) {
    Fixture& f = Data();
    StopRequest stop;
    DowntimeResult result;
    for (auto _ : state) {
        result = DowntimeStatistics::Calculate(f.table, f.rows, stop);
        benchmark::DoNotOptimize(result.Lists.data());
    }
    Counters(state, result);
    result = {};
    state.counters["heap_bytes_per_event"] =
        HeapPerEvent([&] { return DowntimeStatistics::Calculate(f.table, f.rows, stop); });
}

// The figures per receptor, day and year from a finished shadow calculation.
void BM_SchattenwurfByDay(benchmark::State& state) {
    Fixture& f = Data();
    StopRequest stop;
    // Calculated once outside the loop, so only Compute() is timed.
    const ShadowResult result = ShadowStatistics::Calculate(f.table, f.rows, stop);
    ShadowCompliance compliance;
    for (auto _ : state) {
        compliance = ShadowCompliance::Compute(result, ComplianceLimits{});
        benchmark::DoNotOptimize(compliance.Receptors.data());
    }
    // Days are summed over the receptors: two receptors with 100 days each count as 200.
    size_t days = 0;
    for (const ReceptorCompliance& r : compliance.Receptors) days += r.Days.size();
    state.counters["days"] = double(days);
    Counters(state, result);
}

}  // namespace

BENCHMARK(BM_LoadOv4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Schattenwurf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SchattenwurfByDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Standzeiten)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
