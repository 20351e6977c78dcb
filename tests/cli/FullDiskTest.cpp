// Every file orvane4-cli writes, written into a really full file system: the command reports the
// system's reason with a non-zero exit and the file that was there stays byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <vector>

#include "core/files/PosixFile.h"
#include "tests/cli/GeneratedLog.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

namespace {

QString WriteTestData(const QString& path, int lines) {
    QByteArray bytes = "SWM 3;Koeln;2.4.0.0;4.1.5.11;1.4\r\n";
    for (int i = 0; i < lines; ++i)
        bytes += "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n";
    EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
    return path;
}

struct Writer {
    const char* name;
    QStringList args;  // %IN is the input, %OUT the output on the full disk
    const char* output;
    int largeRows;  // input rows for an output well beyond 64 KB; 0: its output is always small
};

struct Size {
    const char* name;
    bool large;
    qint64 leaveFree;  // a large output fills what is left and fails on a later piece
};

class CliFullDisk : public testing::TestWithParam<std::tuple<Writer, Size>> {};

TEST_P(CliFullDisk, FailsWithTheReasonAndKeepsTheOldFile) {
    const auto& [writer, size] = GetParam();
    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    QTemporaryDir dir;
    const int rows = size.large ? writer.largeRows : 3;
    const QString in = QString::fromLatin1(writer.name) == QLatin1String("import-testdata")
                           ? WriteTestData(dir.filePath("in.csv"), rows)
                           : WriteGeneratedLog(dir.filePath("in.ov4"), rows);
    const QString out = disk.FilePath(QString::fromLatin1(writer.output));
    const QByteArray old = "the good old file\r\n";
    ASSERT_TRUE(TestSupport::WriteFile(out, old));
    disk.Fill(size.leaveFree);

    QStringList args;
    for (const QString& a : writer.args)
        args << (a == QLatin1String("%IN") ? in : a == QLatin1String("%OUT") ? out : a);
    const auto r = TestSupport::Run(CliPath(), args);
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains(PosixFile::ErrorText(ENOSPC))) << r.err.toStdString();
    // The file at fault is named: for HTML pages the page that did not fit.
    const QFileInfo outInfo(out);
    const QString named = err.section(u'[', 1).section(u']', 0, 0);
    EXPECT_TRUE(err.contains(out) ||
                (outInfo.suffix() == QLatin1String("html") &&
                 named.startsWith(outInfo.dir().filePath(outInfo.completeBaseName() + u'_'))))
        << r.err.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(out), old);
    // The old file and the filler: no temporary file or folder is left.
    QStringList expected = {QString::fromLatin1(writer.output), QStringLiteral("filler")};
    expected.sort();
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              expected);
}

std::vector<std::tuple<Writer, Size>> Cases() {
    const Writer writers[] = {
        {"convert", {"convert", "%IN", "--out", "%OUT"}, "out.ov4", 30000},
        {"export", {"export", "%IN", "--csv", "%OUT"}, "out.csv", 30000},
        {"merge", {"merge", "%IN", "--out", "%OUT"}, "out.ov4", 30000},
        {"import-testdata", {"import-testdata", "%IN", "--jsonl", "%OUT"}, "out.jsonl", 30000},
        {"export-pdf", {"export", "%IN", "--pdf", "%OUT"}, "out.pdf", 1000},
        {"export-html", {"export", "%IN", "--html", "%OUT"}, "out.html", 3000},
        {"stats-pdf", {"stats", "shadow", "%IN", "--pdf", "%OUT"}, "out.pdf", 30000},
        {"stats-csv", {"stats", "downtime", "%IN", "--csv", "%OUT"}, "out.csv", 0}};
    std::vector<std::tuple<Writer, Size>> cases;
    for (const Writer& writer : writers) {
        cases.emplace_back(writer, Size{"Small", false, 0});
        if (writer.largeRows > 0) cases.emplace_back(writer, Size{"Large", true, 64 * 1024});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Writers, CliFullDisk, testing::ValuesIn(Cases()), [](const auto& info) {
    QString name = QString::fromLatin1(std::get<0>(info.param).name) +
                   QString::fromLatin1(std::get<1>(info.param).name);
    return name.remove(u'-').toStdString();
});

// The module commands write their outputs after the dialogue; each must fail on its own.
TEST(CliFullDiskReadout, EveryOutputFailsWithTheReasonAndKeepsTheOldFile) {
    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--oplog-per-day", "4"});
    ASSERT_TRUE(sim.Started());
    const QByteArray old = "the good old file\r\n";
    const QStringList range = {"--from", "02.01.2021", "--to", "03.01.2021"};
    struct Command {
        const char* name;
        std::vector<const char*> outputs;
    };
    // The reports stop at the first that fails: the PDF is the last output asked for.
    for (const Command& command : {Command{"readout", {"out", "jsonl", "trace", "raw"}},
                                   Command{"oplog", {"jsonl", "csv", "pdf"}}}) {
        SCOPED_TRACE(command.name);
        disk.Free();
        QStringList args = QStringList{QString::fromLatin1(command.name), "--tcp", sim.Address(),
                                       "--timeout", "5"} +
                           range;
        QStringList outs;
        for (const char* option : command.outputs) {
            const QString path =
                disk.FilePath(QString::fromLatin1(option) + QStringLiteral(".file"));
            ASSERT_TRUE(TestSupport::WriteFile(path, old));
            args << QStringLiteral("--") + QString::fromLatin1(option) << path;
            outs << path;
        }
        disk.Fill();
        const auto r = TestSupport::Run(CliPath(), args);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QString err = QString::fromUtf8(r.err);
        for (const QString& path : outs) {
            EXPECT_TRUE(err.contains(path)) << r.err.toStdString();
            EXPECT_EQ(TestSupport::ReadFile(path), old) << path.toStdString();
        }
        EXPECT_EQ(err.count(PosixFile::ErrorText(ENOSPC)), outs.size()) << r.err.toStdString();
    }
}

}  // namespace
