// Speed and memory of the fleet archive on a 1,000,000-row log, each step as the whole
// orvane4-cli process a user runs, beside a plain tool doing the least of the same work:
//
//   AddNew      archive add into a new SQLite archive   vs  SqliteImport: sqlite3 .import of the
//                                                           same rows as CSV into a plain table
//   AddAgain    the same file again (all duplicates)    vs  AddNew (≤ half)
//   Export      archive export of the module            vs  Info: orvane4-cli info on the file
//   PgAdd       archive add into PostgreSQL             vs  PsqlCopy: psql \copy of the CSV
//               (only with ORVANE4_BENCH_PG=postgresql://USER@HOST:PORT/DB; each run empties
//               the database's tables first)
//
// Each process runs under /usr/bin/time: the wall time is the benchmark's time, its peak
// memory (kB) a counter; the ratio of the best runs of both to the figure it is measured against
// is a counter as well.
// Files go to $ORVANE4_BENCH_DIR (default: the temporary folder).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileWriter.h"
#include "core/logfile/LogScrambler.h"
#include "testlog/LogGenerator.h"

namespace {

constexpr qsizetype Rows = 1000000;

struct Timed {
    double seconds = 0;
    qint64 peakKb = 0;
    int exitCode = -1;
};

// Runs a program under /usr/bin/time; its wall time and peak memory.
Timed Run(const QString& program, const QStringList& args, const QString& input = {}) {
    QProcess process;
    if (!input.isEmpty()) process.setStandardInputFile(input);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("@@%e %M"), program} + args);
    process.waitForFinished(-1);
    Timed t;
    t.exitCode = process.exitCode();
    const QList<QByteArray> lines = process.readAllStandardError().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("@@")) continue;
        const QList<QByteArray> parts = line.mid(2).split(' ');
        t.seconds = parts.value(0).toDouble();
        t.peakKb = parts.value(1).toLongLong();
    }
    return t;
}

QString Cli() {
    return QStringLiteral(ORVANE4_BIN_DIR "/orvane4-cli");
}

struct Files {
    QTemporaryDir dir{(qEnvironmentVariableIsEmpty("ORVANE4_BENCH_DIR")
                           ? QDir::tempPath()
                           : qEnvironmentVariable("ORVANE4_BENCH_DIR")) +
                      QStringLiteral("/bench_archive_XXXXXX")};
    QString ov4, csv, importScript, pgUrl;
    std::map<std::string, double> seconds;  // last time of each benchmark, for the ratios

    Files() {
        // ORVANE4_BENCH_KEEP: the files stay for a look afterwards.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANE4_BENCH_KEEP"));
        LogTable table;
        LogGeneratorOptions options;
        options.StartDate = QDate(2016, 1, 1);
        options.Turbines = 6;
        options.Receptors = 10;
        options.Seed = 42;
        LogGenerator::FillRows(table, Rows, options);
        ModuleIdentity identity;
        identity.ModuleName = QStringLiteral("SWM 4711");
        identity.Location = QStringLiteral("Windpark Nord");
        identity.FirmwareVersion = QStringLiteral("2.4.0.0");
        identity.ProgramVersion = QStringLiteral("4.1.5.11");
        identity.ProtocolVersion = QStringLiteral("1.5");
        ov4 = dir.filePath(QStringLiteral("log.ov4"));
        SaveLogFile(ov4, table, identity, TranslationTable(QStringLiteral("LogTexts")));
        // The record lines unscrambled, as CSV (";" between fields, quoted where needed).
        QFile in(ov4);
        in.open(QIODevice::ReadOnly);
        QList<QByteArray> lines = in.readAll().split('\n');
        LogScrambler scrambler;
        QByteArray text;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray& line = lines[i];
            if (line.endsWith('\r')) line.chop(1);
            scrambler.Unscramble(line.data(), size_t(line.size()), true);
            if (i < 3 || i >= Rows + 3) continue;
            QList<QByteArray> fields = line.split(';');
            // A turbine state with ";" in it stays one field.
            while (fields.size() > 15) fields[9] += ';' + fields.takeAt(10);
            for (qsizetype f = 0; f < fields.size(); ++f) {
                if (f > 0) text += ';';
                if (fields[f].contains(';') || fields[f].contains('"'))
                    text += '"' + fields[f].replace("\"", "\"\"") + '"';
                else
                    text += fields[f];
            }
            text += '\n';
        }
        csv = dir.filePath(QStringLiteral("rows.csv"));
        QFile out(csv);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        out.close();
        importScript = dir.filePath(QStringLiteral("import.sql"));
        QFile script(importScript);
        script.open(QIODevice::WriteOnly);
        script.write(
            "CREATE TABLE t(c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15);\n"
            ".mode csv\n.separator ;\n.import " +
            csv.toUtf8() + " t\n");
        pgUrl = qEnvironmentVariable("ORVANE4_BENCH_PG");
    }
    QString Db(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void RemoveDb(const QString& path) const {
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + suffix);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void Report(benchmark::State& state, const char* name, const Timed& t, const char* against) {
    Files& f = TheFiles();
    state.SetIterationTime(t.seconds);
    // The best run of each: a busy moment of the machine moves neither side of a ratio.
    if (!f.seconds.count(name) || t.seconds < f.seconds[name]) f.seconds[name] = t.seconds;
    state.counters["peak_kB"] = double(t.peakKb);
    state.counters["bytes_per_row_over_64MB"] =
        std::max(0.0, (double(t.peakKb) * 1024 - 64.0 * 1024 * 1024) / double(Rows));
    if (against && f.seconds.count(against) && f.seconds[against] > 0)
        state.counters[std::string("ratio_to_") + against] = f.seconds[name] / f.seconds[against];
    if (t.exitCode != 0) state.SkipWithError("the command failed");
}

void SqliteImport(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        const QString db = f.Db("import.sqlite");
        f.RemoveDb(db);
        Report(state, "SqliteImport", Run(QStringLiteral("sqlite3"), {db}, f.importScript),
               nullptr);
    }
}

void AddNew(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        const QString db = f.Db("archive.sqlite");
        f.RemoveDb(db);
        Report(state, "AddNew",
               Run(Cli(), {QStringLiteral("archive"), QStringLiteral("add"), f.ov4,
                           QStringLiteral("--db"), db}),
               "SqliteImport");
    }
}

void AddAgain(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state)
        Report(state, "AddAgain",
               Run(Cli(), {QStringLiteral("archive"), QStringLiteral("add"), f.ov4,
                           QStringLiteral("--db"), f.Db("archive.sqlite")}),
               "AddNew");
}

void Info(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state)
        Report(state, "Info", Run(Cli(), {QStringLiteral("info"), f.ov4}), nullptr);
}

void Export(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state)
        Report(state, "Export",
               Run(Cli(),
                   {QStringLiteral("archive"), QStringLiteral("export"), QStringLiteral("--module"),
                    QStringLiteral("SWM 4711"), QStringLiteral("--out"), f.Db("export.ov4"),
                    QStringLiteral("--db"), f.Db("archive.sqlite")}),
               "Info");
}

// psql's connection words from postgresql://USER@HOST:PORT/DB.
QStringList PsqlWords(const QString& url) {
    const QString rest = url.mid(QStringLiteral("postgresql://").size());
    const QString user = rest.section(u'@', 0, 0);
    const QString hostPort = rest.section(u'@', 1).section(u'/', 0, 0);
    return {
        QStringLiteral("-X"),
        QStringLiteral("-q"),
        QStringLiteral("-U"),
        user,
        QStringLiteral("-h"),
        hostPort.section(u':', 0, 0),
        QStringLiteral("-p"),
        hostPort.section(u':', 1).isEmpty() ? QStringLiteral("5432") : hostPort.section(u':', 1),
        QStringLiteral("-d"),
        rest.section(u'/', 1)};
}

void EmptyPostgres(const Files& f) {
    QProcess::execute(
        QStringLiteral("psql"),
        PsqlWords(f.pgUrl) + QStringList{QStringLiteral("-c"),
                                         QStringLiteral("DROP TABLE IF EXISTS t, archive_schema, "
                                                        "modules, records, coverage, addresses")});
}

void PsqlCopy(benchmark::State& state) {
    Files& f = TheFiles();
    if (f.pgUrl.isEmpty()) return state.SkipWithError("ORVANE4_BENCH_PG not set");
    for (auto _ : state) {
        EmptyPostgres(f);
        QProcess::execute(QStringLiteral("psql"),
                          PsqlWords(f.pgUrl) +
                              QStringList{QStringLiteral("-c"),
                                          QStringLiteral("CREATE TABLE t(c1 text,c2 text,c3 "
                                                         "text,c4 text,c5 text,c6 text,c7 text,c8 "
                                                         "text,c9 text,c10 text,c11 text,c12 "
                                                         "text,c13 text,c14 text,c15 text)")});
        Report(state, "PsqlCopy",
               Run(QStringLiteral("psql"),
                   PsqlWords(f.pgUrl) +
                       QStringList{QStringLiteral("-c"),
                                   QStringLiteral("\\copy t from '%1' with (format csv, "
                                                  "delimiter ';')")
                                       .arg(f.csv)}),
               nullptr);
    }
}

void PgAdd(benchmark::State& state) {
    Files& f = TheFiles();
    if (f.pgUrl.isEmpty()) return state.SkipWithError("ORVANE4_BENCH_PG not set");
    for (auto _ : state) {
        EmptyPostgres(f);
        Report(state, "PgAdd",
               Run(Cli(), {QStringLiteral("archive"), QStringLiteral("add"), f.ov4,
                           QStringLiteral("--db"), f.pgUrl}),
               "PsqlCopy");
    }
}

}  // namespace

// In this order: each ratio needs the figure it is measured against.
BENCHMARK(SqliteImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AddNew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AddAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Info)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PsqlCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PgAdd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("ORVANE4_HOME")) qputenv("ORVANE4_HOME", home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TheFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
