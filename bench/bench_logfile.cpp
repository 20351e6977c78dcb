// Speed of the log files on 1,000,000 generated rows (about 75 MB): loading an .ov4 file,
// saving it, the CSV export and merging two overlapping files of 500,000 rows each, beside two
// floors measured on the same text unscrambled: (a) reading the bytes and finding the line ends,
// (b) a plain parse (std::getline, split at ";", std::from_chars) into simple structs.
//
// Files go to $ORVANE4_BENCH_DIR (default: the temporary folder). Saving syncs the file to disk
// before renaming it, so on a slow disk the save figures include the disk's write-back.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileMerge.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"
#include "core/logfile/LogScrambler.h"
#include "core/report/LogCsvWriter.h"
#include "testlog/LogGenerator.h"

namespace {

// Measures reading, writing, exporting and merging against one set of generated data that is built
// on first use and then shared. The load, the merge and the floors read files prepared in a
// temporary folder, while saving and the CSV export start from the table kept in memory. Each
// benchmark fetches the shared data before its timed loop, so generating it does not enter a
// result. Row and byte totals are set after the loop and become rates in the report. Row counts
// derived from Rows also serve as checks, so a change to it carries through.
constexpr qsizetype Rows = 1000000;

const TranslationTable& LogTexts() {
    static const TranslationTable texts(QStringLiteral("LogTexts"));
    return texts;
}

// All values are fixed, so each run of the program asks the generator for the same log.
LogGeneratorOptions Options() {
    LogGeneratorOptions options;
    options.StartDate = QDate(2016, 1, 1);
    options.Turbines = 6;
    options.Receptors = 10;
    options.Seed = 42;
    options.ProtocolLevel = 5;
    return options;
}

ModuleIdentity Identity() {
    ModuleIdentity identity;
    identity.ModuleName = QStringLiteral("SWM 4711");
    identity.Location = QStringLiteral("Windpark Übersee");
    identity.FirmwareVersion = QStringLiteral("2.4.0.0");
    identity.ProgramVersion = QStringLiteral("4.1.5.11");
    identity.ProtocolVersion = QStringLiteral("1.5");
    identity.ProtocolLevel = 5;
    return identity;
}

// dir is declared first because the paths are made from it, and it is destroyed last, which
// removes the folder with the files in it. The table stays in memory as the source for the halves,
// the save and the export.
struct Files {
    QTemporaryDir dir{(qEnvironmentVariableIsEmpty("ORVANE4_BENCH_DIR")
                           ? QDir::tempPath()
                           : qEnvironmentVariable("ORVANE4_BENCH_DIR")) +
                      QStringLiteral("/bench_logfile_XXXXXX")};
    LogTable table;
    QString ov4, plain, first, second;
    qint64 bytes = 0;

    Files() {
        LogGenerator::FillRows(table, Rows, Options());
        ov4 = dir.filePath(QStringLiteral("log.ov4"));
        SaveLogFile(ov4, table, Identity(), LogTexts());
        // Size of the whole file with its head lines; the byte rates of all benchmarks but the CSV
        // export use it.
        bytes = QFileInfo(ov4).size();
        // The same text unscrambled, for the floors.
        plain = dir.filePath(QStringLiteral("log.txt"));
        // Both files close when the constructor ends, so the plain text is completely written
        // before a benchmark can open it.
        QFile in(ov4), out(plain);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QByteArray all = in.readAll();
        // One scrambler goes through all lines from the top, head lines included.
        LogScrambler scrambler;
        char* p = all.data();
        char* end = p + all.size();
        while (p < end) {
            // Lines end in "\r\n": the scrambler gets the text before '\r', and the next line
            // starts two bytes further. A line of 75 bytes at offset 0 has its '\r' at 75 and is
            // followed by the line at 77. A last piece without '\r' runs to the end of the data
            // and finishes the loop.
            char* eol = static_cast<char*>(std::memchr(p, '\r', size_t(end - p)));
            if (!eol) eol = end;
            scrambler.Unscramble(p, size_t(eol - p), true);
            p = eol + 2;
        }
        // Unscrambling worked in place, so this file is as long as the .ov4 file and the floors
        // can use the same byte count.
        out.write(all);
        // Two overlapping halves: rows 0..499999 and 250000..749999.
        first = dir.filePath(QStringLiteral("first.ov4"));
        second = dir.filePath(QStringLiteral("second.ov4"));
        SaveHalf(first, 0);
        SaveHalf(second, Rows / 4);
    }
    // Copies Rows / 2 records starting at `from`, so `from` may be at most Rows / 2 for the range
    // to stay inside the table.
    void SaveHalf(const QString& path, qsizetype from) {
        LogTable half;
        for (qsizetype row = from; row < from + Rows / 2; ++row) half.Append(table.Record(row));
        SaveLogFile(path, half, Identity(), LogTexts());
    }
};

Files& Data() {
    static Files files;
    return files;
}

// Takes the rows and bytes of a single iteration. Call it after the loop, when iterations() is the
// number actually run: 3 iterations of 1,000,000 rows count as 3,000,000 items.
void SetCounters(benchmark::State& state, qint64 rows, qint64 bytes) {
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Floor (a): the file's bytes and its line ends.
void BM_FloorReadLineEnds(benchmark::State& state) {
    Files& files = Data();
    std::vector<char> buffer(size_t(1) << 20);
    for (auto _ : state) {
        QFile file(files.plain);
        // Unbuffered leaves out QFile's own buffer, so the data goes straight into the 1 MiB block
        // above.
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        qint64 lines = 0;
        qint64 n;
        // read() gives 0 at the end of the file and -1 on an error; both end the loop.
        while ((n = file.read(buffer.data(), qint64(buffer.size()))) > 0) {
            const char* p = buffer.data();
            const char* end = p + n;
            // Each search starts one past the last hit. When the block is used up, memchr finds
            // nothing and its null pointer ends the loop.
            while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
                ++lines;
                ++p;
            }
        }
        // Keeps the compiler from dropping the count, and the search with it, as unused.
        benchmark::DoNotOptimize(lines);
    }
    SetCounters(state, Rows, files.bytes);
}

struct PlainRecord {
    int event, dayCounter, seconds, day, month, year, wea, io, yearCounter;
    double rain, wind, power, nacelle, rotor, temperature, humidity;
    std::string status;
};

template <typename T>
T Number(std::string_view text) {
    // Starts at zero, and from_chars leaves it alone when it finds no number, so an empty field
    // becomes 0.
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        char buf[64];
        const size_t n = std::min(text.size(), sizeof buf);
        // from_chars accepts only a point as the decimal sign, so a comma is replaced in a local
        // copy: "12,5" is read as 12.5. The copy takes at most 64 characters.
        for (size_t i = 0; i < n; ++i) buf[i] = text[i] == ',' ? '.' : text[i];
        std::from_chars(buf, buf + n, value);
    } else {
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return value;
}

// Floor (b): std::getline, split at ";", std::from_chars, into a vector of simple structs.
void BM_FloorPlainParse(benchmark::State& state) {
    Files& files = Data();
    for (auto _ : state) {
        std::ifstream in(files.plain.toStdString(), std::ios::binary);
        std::vector<PlainRecord> records;
        std::string line;
        std::vector<std::string_view> f;
        // Passes over the three head lines before the records.
        for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        }
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The views in f point into line, so they hold only until the next getline; clear()
            // keeps the vector's memory for the next record.
            f.clear();
            size_t start = 0;
            for (size_t at; (at = line.find(';', start)) != std::string::npos; start = at + 1)
                f.emplace_back(line.data() + start, at - start);
            // The rest after the last ";" is a field too, even when empty: "12;7;" gives "12", "7"
            // and "".
            f.emplace_back(line.data() + start, line.size() - start);
            if (f.size() < 15) continue;
            PlainRecord r;
            r.event = Number<int>(f[0]);
            r.dayCounter = Number<int>(f[1]);
            // Fixed positions in hh:mm:ss: "12:30:05" becomes 12 * 3600 + 30 * 60 + 5 = 45005. The
            // date below is cut the same way, with the year at position 6.
            r.seconds = Number<int>(f[2].substr(0, 2)) * 3600 +
                        Number<int>(f[2].substr(3, 2)) * 60 + Number<int>(f[2].substr(6, 2));
            r.day = Number<int>(f[3].substr(0, 2));
            r.month = Number<int>(f[3].substr(3, 2));
            r.year = Number<int>(f[3].substr(6, 4));
            r.wea = Number<int>(f[4]);
            r.io = Number<int>(f[5]);
            r.rain = Number<double>(f[6]);
            r.wind = Number<double>(f[7]);
            r.power = Number<double>(f[8]);
            r.status = std::string(f[9]);
            r.yearCounter = Number<int>(f[10]);
            r.nacelle = Number<double>(f[11]);
            r.rotor = Number<double>(f[12]);
            r.temperature = Number<double>(f[13]);
            r.humidity = Number<double>(f[14]);
            records.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(records.data());
    }
    SetCounters(state, Rows, files.bytes);
}

long ResidentBytes() {
    // The second number in statm is the resident memory in pages, counted here as 4096 bytes each.
    // If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void BM_LoadOv4(benchmark::State& state) {
    Files& files = Data();
    for (auto _ : state) {
        LogTable table;
        ModuleIdentity identity;
        const LoadResult result = LoadLogFile(files.ov4, table, identity, LogTexts());
        if (result.outcome != LoadOutcome::Complete || table.RowCount() != Rows)
            state.SkipWithError("load failed");
        // The table's own account of its memory; the resident figure below is what the system sees
        // for the whole process.
        state.counters["table_bytes_per_row"] = double(table.MemoryBytes()) / double(Rows);
    }
    // Resident growth of one more load into a fresh table, per row.
    const long before = ResidentBytes();
    {
        LogTable table;
        ModuleIdentity identity;
        LoadLogFile(files.ov4, table, identity, LogTexts());
        // Read while the table is still alive, since its memory may be given back at the end of
        // this block.
        state.counters["rss_bytes_per_row"] = double(ResidentBytes() - before) / double(Rows);
    }
    SetCounters(state, Rows, files.bytes);
}

void BM_SaveOv4(benchmark::State& state) {
    Files& files = Data();
    const QString path = files.dir.filePath(QStringLiteral("saved.ov4"));
    for (auto _ : state) {
        // Each pass writes to the same path, so from the second one on it replaces an existing
        // file.
        if (SaveLogFile(path, files.table, Identity(), LogTexts()).outcome != SaveOutcome::Complete)
            state.SkipWithError("save failed");
    }
    SetCounters(state, Rows, files.bytes);
}

void BM_ExportCsvAllColumns(benchmark::State& state) {
    Files& files = Data();
    const QString path = files.dir.filePath(QStringLiteral("export.csv"));
    const TranslationTable headers(QStringLiteral("ReportColumns"));
    CsvExportRequest request;
    for (const auto& info : ReportColumns()) request.columns.push_back(info.column);
    for (auto _ : state) {
        if (!WriteLogCsv(path, files.table, request, headers).ok)
            state.SkipWithError("export failed");
    }
    // The CSV differs in size from the .ov4 file, so its own size is taken, once the last pass has
    // written it.
    SetCounters(state, Rows, QFileInfo(path).size());
}

void BM_MergeTwoOverlapping500k(benchmark::State& state) {
    Files& files = Data();
    for (auto _ : state) {
        LogTable table;
        const MergeResult result = MergeLogFiles({files.first, files.second}, table, LogTexts());
        // Two halves of 500,000 rows share 250,000, which must appear once in the result: 750,000
        // rows, or Rows * 3 / 4.
        if (result.outcome != MergeOutcome::Complete || table.RowCount() != Rows * 3 / 4)
            state.SkipWithError("merge failed");
    }
    // Counts the rows read, 500,000 from each file, and not the 750,000 that remain.
    SetCounters(state, Rows, files.bytes);
}

}  // namespace

BENCHMARK(BM_FloorReadLineEnds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorPlainParse)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time (the figure of the goals) and the CPU time of all threads of the process.
BENCHMARK(BM_LoadOv4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SaveOv4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ExportCsvAllColumns)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_MergeTwoOverlapping500k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
