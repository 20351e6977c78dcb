// Converting an export's lines while they are still read gives the same rows as converting them
// all afterwards: lines of one moment in arrival order across piece ends, texts of every piece
// joined, and a count that turns out wrong falls back to converting everything.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/archive/ArchiveLineBatch.h"
#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"
#include "core/logfile/RecordLineFormatter.h"
#include "testlog/LogGenerator.h"

namespace {

struct Source {
    std::vector<std::string> lines;
    std::vector<qint64> moments;
    std::vector<qint64> arrivals;
};

// Generated record lines; every moment holds three lines that arrived in reverse order.
Source MakeSource(qsizetype count) {
    LogTable table;
    LogGeneratorOptions options;
    options.StartDate = QDate(2020, 3, 1);
    options.Seed = 7;
    LogGenerator::FillRows(table, count, options);
    RecordLineFormatter formatter(table);
    Source source;
    for (qsizetype row = 0; row < count; ++row) {
        source.lines.emplace_back(formatter.Line(row));
        source.moments.push_back(row / 3);
        source.arrivals.push_back(1000000 - row);
    }
    return source;
}

std::vector<std::string> Lines(const LogTable& table) {
    RecordLineFormatter formatter(table);
    std::vector<std::string> lines;
    for (qsizetype row = 0; row < table.RowCount(); ++row) lines.emplace_back(formatter.Line(row));
    return lines;
}

// The rows as an export makes them; expected < 0: converted after reading only. Lines beyond
// `expected` are read again without converting while reading, as the export does.
std::vector<std::string> Export(const Source& source, qsizetype expected, int threads) {
    const TranslationTable texts(QStringLiteral("LogTexts"));
    LogTable table;
    for (const bool whileReading : {expected >= 0, false}) {
        ArchiveLineBatch batch(100);
        if (whileReading) batch.Start(expected, 0, texts, table, nullptr);
        RunParallel(whileReading ? threads : 1, [&](int worker) {
            if (worker == 0) {
                for (size_t i = 0; i < source.lines.size(); ++i)
                    batch.Add(source.moments[i], source.arrivals[i], source.lines[i], 0);
                batch.EndOfLines();
            }
            batch.ConvertPieces();
        });
        const ArchiveLineBatch::Result result = batch.Finish(0, texts, table, nullptr);
        if (result == ArchiveLineBatch::Result::Again && whileReading) continue;
        EXPECT_EQ(result, ArchiveLineBatch::Result::Done);
        EXPECT_EQ(batch.Level(), 4);  // by the generated lines' field count
        return Lines(table);
    }
    return {};
}

TEST(ArchiveLineBatch, ConvertingWhileReadingGivesTheRowsOfConvertingAfterwards) {
    const Source source = MakeSource(1000);
    const std::vector<std::string> after = Export(source, -1, 2);
    ASSERT_EQ(after.size(), source.lines.size());
    // Each moment's lines in arrival order: the source's three lines of a moment reversed.
    // (The record number at the line's start is the row's own and left out of the comparison.)
    auto body = [](const std::string& line) { return line.substr(line.find(';')); };
    for (size_t row = 0; row < after.size(); ++row) {
        const size_t group = row / 3 * 3;
        const size_t held = group + (std::min<size_t>(group + 2, after.size() - 1) - row);
        ASSERT_EQ(body(after[row]), body(source.lines[held])) << row;
    }
    struct Case {
        qsizetype expected;
        int threads;
    };
    for (const Case c :
         {Case{1000, 2}, Case{1000, 3}, Case{1000, 1}, Case{400, 2}, Case{1500, 2}, Case{0, 2}})
        EXPECT_EQ(Export(source, c.expected, c.threads), after)
            << "expected " << c.expected << ", threads " << c.threads;
}

}  // namespace
