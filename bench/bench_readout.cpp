// A readout of 1,000,000 records from swm-sim over loopback beside loading the same rows from
// an .ov4 file. The goal: the readout within three times the load, so that the program never
// limits a module. Blocks of 150 records (lines of about 12,000 characters, below the longest
// line of 16384 that a module may send), each acknowledged; the second run shows the
// cost of the acknowledgements with blocks of 50.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "core/module/EventLogReadout.h"

namespace {

constexpr qsizetype RowCount = 1000000;

struct Fixture {
    QProcess sim;
    int port = 0;
    QTemporaryDir dir;
    QString file;
    TranslationTable texts{QStringLiteral("LogTexts")};

    explicit Fixture(int block) {
        sim.start(QDir(QStringLiteral(ORVANE4_BIN_DIR)).filePath(QStringLiteral("swm-sim")),
                  {"--tcp", "0", "--records", QString::number(RowCount), "--block",
                   QString::number(block)});
        if (!sim.waitForStarted()) qFatal("swm-sim does not start");
        while (!sim.canReadLine())
            if (!sim.waitForReadyRead(60000)) qFatal("swm-sim does not answer");
        port = QString::fromLatin1(sim.readLine()).trimmed().mid(5).toInt();
        // The rows of one readout, saved for the load.
        LogTable table;
        ModuleIdentity identity;
        if (Readout(table, identity) != ReadoutResult::Finished || table.RowCount() != RowCount)
            qFatal("readout failed");
        file = dir.filePath(QStringLiteral("bench.ov4"));
        SaveOptions save;
        save.seed = 1;
        if (SaveLogFile(file, table, identity, texts, save).outcome != SaveOutcome::Complete)
            qFatal("cannot write the benchmark file");
    }
    ~Fixture() {
        sim.kill();
        sim.waitForFinished();
    }

    ReadoutResult Readout(LogTable& table, ModuleIdentity& identity) const {
        ReadoutOptions options;
        options.Settings.KomAktiv = QStringLiteral("tcp");
        options.Settings.IP = QStringLiteral("127.0.0.1");
        options.Settings.Port = QString::number(port);
        options.Settings.TimeOutTCP = 60;
        options.From = QDate(2021, 1, 1);
        options.To = QDate(2099, 12, 31);
        EventLogReadout readout(options, table, identity);
        return readout.Run();
    }
};

Fixture& Data(int block = 150) {
    static Fixture fixture(150);
    if (block == 150) return fixture;
    static Fixture small(50);
    return small;
}

void BM_ReadoutTcp(benchmark::State& state) {
    Fixture& f = Data(int(state.range(0)));
    for (auto _ : state) {
        LogTable table;
        ModuleIdentity identity;
        if (f.Readout(table, identity) != ReadoutResult::Finished || table.RowCount() != RowCount)
            state.SkipWithError("readout failed");
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

void BM_LoadOv4(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        LogTable table;
        ModuleIdentity identity;
        if (LoadLogFile(f.file, table, identity, f.texts).rowsLoaded != RowCount)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

BENCHMARK(BM_ReadoutTcp)
    ->Arg(150)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_LoadOv4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
