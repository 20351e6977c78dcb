// orvane4-cli against inputs and outputs that try to hurt it: special files, a wrong extension,
// a full stdout, a stop request in the middle of an export.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "core/files/SafeFile.h"
#include "tests/cli/GeneratedLog.h"
#include "tests/support/TestSupport.h"

namespace {

// /dev/zero never ends and a FIFO without a writer blocks open(): both are refused at once.
TEST(HostileInput, SpecialFilesAreRefusedWithoutReadingThem) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.ov4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.ov4"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& input : {fifo, zero}) {
        for (const char* command : {"info", "rows"}) {
            SCOPED_TRACE(input.toStdString() + " " + command);
            const auto r =
                TestSupport::Run(CliPath(), {QString::fromLatin1(command), input}, 10000);
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
    const auto merge = TestSupport::Run(
        CliPath(), {"merge", "--out", dir.filePath(QStringLiteral("m.ov4")), fifo}, 10000);
    EXPECT_NE(merge.exitCode, 0);
    EXPECT_NE(merge.exitCode, -1);  // ended by itself, not killed at the time-out
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("m.ov4"))));
}

// A file the program cannot read as a log loads no rows; the command line must not turn that
// into an empty log or CSV over a good file.
TEST(HostileInput, AnUnknownKindOfFileIsRefusedAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("small.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(text, "just some text\r\n"));
    const QString good = WriteGeneratedLog(dir.filePath(QStringLiteral("good.ov4")), 10);
    const QByteArray before = TestSupport::ReadFile(good);
    const QString csv = dir.filePath(QStringLiteral("good.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(csv, "old csv"));
    for (const QStringList& args :
         {QStringList{"convert", text, "--out", good}, QStringList{"export", text, "--csv", csv},
          QStringList{"info", text}, QStringList{"rows", text}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto r = TestSupport::Run(CliPath(), args);
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(r.err.contains("small.txt")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(TestSupport::ReadFile(good), before);
    EXPECT_EQ(TestSupport::ReadFile(csv), "old csv");
}

// Output to a full stdout is an error like any other failed write.
TEST(HostileInput, StdoutWriteErrorsExitTwo) {
    QTemporaryDir dir;
    const QString small = WriteGeneratedLog(dir.filePath(QStringLiteral("small.ov4")), 3);
    const QString big = WriteGeneratedLog(dir.filePath(QStringLiteral("big.ov4")), 20000);
    for (const QStringList& args :
         {QStringList{"rows", small}, QStringList{"rows", big}, QStringList{"info", small},
          QStringList{"stats", "shadow", small}, QStringList{"--help"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(CliPath(), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains("No space left on device"));
    }
}

// Waits while `p` runs until one of our temporaries (files or folders, as `kind` says) stands in
// `folder`: the writer is then at work.
bool WaitUntilWriting(const QProcess& p, const QString& folder, QDir::Filters kind) {
    QElapsedTimer timer;
    timer.start();
    while (p.state() == QProcess::Running && timer.elapsed() < 60000) {
        for (const QString& name : QDir(folder).entryList(kind | QDir::Hidden))
            if (SafeFile::IsTemporaryName(name)) return true;
        QThread::usleep(200);
    }
    return false;
}

// A signal while the CSV is written: SIGTERM stops the export (exit 130); SIGKILL leaves the
// export's temporary file behind, which the next save into that folder removes. Either way the
// old file stays as it was.
TEST(HostileInput, StoppedOrKilledCsvExportKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString in = WriteGeneratedLog(dir.filePath(QStringLiteral("in.ov4")), 300000);
    const QString small = WriteGeneratedLog(dir.filePath(QStringLiteral("small.ov4")), 3);
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        QTemporaryDir outDir;
        const QString csv = outDir.filePath(QStringLiteral("out.csv"));
        ASSERT_TRUE(TestSupport::WriteFile(csv, "old csv"));
        QProcess p;
        p.start(CliPath(), {"export", in, "--csv", csv});
        ASSERT_TRUE(p.waitForStarted());
        // The export has begun once its temporary file is there.
        ASSERT_TRUE(WaitUntilWriting(p, outDir.path(), QDir::Files))
            << "the export finished before it could be stopped";
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(TestSupport::ReadFile(csv), "old csv");
        const QStringList left = QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden);
        if (signal == SIGTERM) {
            EXPECT_EQ(p.exitCode(), 130) << p.readAllStandardError().toStdString();
            EXPECT_EQ(left, QStringList{QStringLiteral("out.csv")});
            continue;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(left.size(), 2);
        const auto next = TestSupport::Run(
            CliPath(), {"convert", small, "--out", outDir.filePath(QStringLiteral("next.ov4"))});
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_EQ(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("next.ov4"), QStringLiteral("out.csv")}));
    }
}

// A stopped HTML export says so: exit 130 with a line on stderr naming what was not written,
// and the old page stays.
TEST(HostileInput, StoppedHtmlExportSaysSo) {
    QTemporaryDir dir;
    const QString in = WriteGeneratedLog(dir.filePath(QStringLiteral("in.ov4")), 30000);
    QTemporaryDir outDir;
    const QString html = outDir.filePath(QStringLiteral("out.html"));
    ASSERT_TRUE(TestSupport::WriteFile(html, "old page"));
    QProcess p;
    p.start(CliPath(), {"export", in, "--html", html, "--lang", "uk"});
    ASSERT_TRUE(p.waitForStarted());
    // The pages are being written once the export's scratch folder is there.
    ASSERT_TRUE(WaitUntilWriting(p, outDir.path(), QDir::Dirs))
        << "the export finished before it could be stopped";
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 130);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Cancelled")) && err.contains(html))
        << err.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(html), "old page");
}

}  // namespace
