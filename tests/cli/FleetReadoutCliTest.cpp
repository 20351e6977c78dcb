// orvane4-cli readout --addresses: many simulated modules, some faulty, in one run.
#include <gtest/gtest.h>

#include <sched.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/module/AddressList.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

namespace {

QString Cli() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

QList<QJsonObject> JsonLines(const QByteArray& out) {
    QList<QJsonObject> lines;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

// The most memory the process has held so far (VmHWM), in kB; 0 when unknown.
qint64 PeakMemoryKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

class FleetCliTest : public ::testing::Test {
protected:
    // Starts one simulator per argument list and writes their address list.
    void StartModules(const std::vector<QStringList>& simArgs) {
        QList<TIPAdressen> entries;
        for (size_t i = 0; i < simArgs.size(); ++i) {
            sims.push_back(std::make_unique<SimProcess>(QStringList{"--tcp", "0"} + simArgs[i]));
            ASSERT_TRUE(sims.back()->Started());
            entries.append({"127.000.000.001", QString::number(sims.back()->Port()),
                            QStringLiteral("Modul %1").arg(i + 1)});
        }
        ASSERT_TRUE(AddressList::Write(listPath(), entries));
    }
    // Appends `count` entries at a port where nothing listens.
    void AppendDeadPort(const QString& description, int count = 1) {
        QList<TIPAdressen> entries;
        if (QFileInfo::exists(listPath())) ASSERT_TRUE(AddressList::Read(listPath(), entries));
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const QString port = QString::number(probe.serverPort());
        probe.close();
        for (int i = 0; i < count; ++i) entries.append({"127.000.000.001", port, description});
        ASSERT_TRUE(AddressList::Write(listPath(), entries));
    }
    QString listPath() const { return dir.filePath("Adressliste.xml"); }
    QString outDir() const { return dir.filePath("out"); }
    QStringList Args(const QStringList& extra) const {
        return QStringList{"readout", "--addresses", listPath(),  "--from", "02.01.2021",
                           "--to",    "04.01.2021",  "--out-dir", outDir()} +
               extra;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
};

TEST_F(FleetCliTest, FaultyModulesFailAloneTheOthersAreWrittenAndEveryFailureSaysWhy) {
    // A silent module first: with two at a time, every other module must still finish first.
    StartModules({{"--generate", "10", "--identify-silent"},
                  {"--generate", "10", "--disconnect-after", "3"},
                  {"--generate", "10", "--location", "../../Park:Süd", "--name", "CON"},
                  {"--generate", "10"},
                  {"--generate", "10"}});
    AppendDeadPort("Modul 6");
    const auto r = TestSupport::Run(Cli(), Args({"--parallel", "2", "--timeout", "1"}));
    EXPECT_EQ(r.exitCode, 5) << r.err.constData();
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 7) << r.out.constData();
    EXPECT_EQ(lines.last(),
              QJsonDocument::fromJson(R"({"Modules":6,"Finished":3,"Failed":3})").object());
    EXPECT_EQ(lines[5]["Description"].toString(), "Modul 1");  // the silent one ends last

    QMap<QString, QJsonObject> byName;
    for (const QJsonObject& line : lines.mid(0, 6)) byName[line["Description"].toString()] = line;
    ASSERT_EQ(byName.size(), 6);
    for (const char* failed : {"Modul 1", "Modul 2", "Modul 6"})
        EXPECT_EQ(byName[failed]["Result"].toString(), "connection-lost") << failed;
    EXPECT_EQ(byName["Modul 1"]["Records"].toInt(), 0);
    EXPECT_TRUE(byName["Modul 1"]["File"].isNull());
    EXPECT_EQ(byName["Modul 1"]["Address"].toString(),
              QStringLiteral("127.000.000.001:%1").arg(sims[0]->Port()));
    // Why each one failed, in the chosen language.
    EXPECT_EQ(byName["Modul 1"]["Reason"].toString(),
              "Grund: keine Antwort vom Modul nach fünf Versuchen von je 1 s.");
    EXPECT_EQ(byName["Modul 2"]["Reason"].toString(),
              "Grund: Das Modul hat die Verbindung beendet.");
    EXPECT_TRUE(byName["Modul 6"]["Reason"].toString().startsWith("Grund: Verbindung abgelehnt"))
        << byName["Modul 6"]["Reason"].toString().toStdString();
    EXPECT_TRUE(byName["Modul 6"]["File"].isNull());

    // The 150 records read before the link was lost are kept in a file whose name says so.
    const QJsonObject partial = byName["Modul 2"];
    EXPECT_EQ(partial["Records"].toInt(), 150);
    const QFileInfo partialFile(partial["File"].toString());
    EXPECT_EQ(partialFile.fileName(),
              "Windpark Nord_ZM 0815_2021-01-02_2021-01-04_unvollstaendig.ov4");
    const auto partialInfo = TestSupport::Run(Cli(), {"info", partialFile.filePath()});
    ASSERT_EQ(partialInfo.exitCode, 0) << partialInfo.err.constData();
    EXPECT_EQ(JsonLines(partialInfo.out)[0]["Records"].toInt(), 150);

    // Unsafe names stay inside the folder; equal identities do not overwrite each other.
    const QStringList expected = {"Windpark Nord_ZM 0815_2021-01-02_2021-01-04.ov4",
                                  "Windpark Nord_ZM 0815_2021-01-02_2021-01-04_2.ov4",
                                  QStringLiteral("_.._Park_Süd__CON_2021-01-02_2021-01-04.ov4")};
    QStringList written;
    for (const char* good : {"Modul 3", "Modul 4", "Modul 5"}) {
        const QJsonObject line = byName[good];
        EXPECT_EQ(line["Result"].toString(), "finished") << good;
        EXPECT_TRUE(line["Reason"].isNull()) << good;
        const QFileInfo file(line["File"].toString());
        EXPECT_EQ(file.absolutePath(), QDir(outDir()).absolutePath()) << good;
        written << file.fileName();
        // Each file loads with the rows that were read.
        const auto info = TestSupport::Run(Cli(), {"info", file.filePath()});
        ASSERT_EQ(info.exitCode, 0) << good << info.err.constData();
        EXPECT_EQ(JsonLines(info.out)[0]["Records"].toInt(), line["Records"].toInt());
        EXPECT_GT(line["Records"].toInt(), 100);
    }
    written.sort();
    EXPECT_EQ(written.join(u'|'), expected.join(u'|'));
    EXPECT_EQ(QDir(outDir()).entryList(QDir::Files).size(), 4);
}

TEST_F(FleetCliTest, AFileThatCannotBeWrittenExitsTwoWithTheReason) {
    StartModules({{"--generate", "2"}});
    // A folder where the log file would go: the folder is writable, the file is not.
    const QString target =
        QDir(outDir()).filePath("Windpark Nord_ZM 0815_2021-01-02_2021-01-04.ov4");
    ASSERT_TRUE(QDir().mkpath(target));
    const auto r = TestSupport::Run(Cli(), Args({"--lang", "uk"}));
    EXPECT_EQ(r.exitCode, 2) << r.err.constData();
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.constData();
    EXPECT_EQ(lines[0]["Result"].toString(), "write-failed");
    EXPECT_GT(lines[0]["Records"].toInt(), 0);
    EXPECT_TRUE(lines[0]["File"].isNull());
    const QString reason = lines[0]["Reason"].toString();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The file %1 could not be created.").arg(target)))
        << reason.toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(reason)) << r.err.constData();
}

// Many entries at many workers: every worker reads the one list at once, and the results
// stream out while later modules are still waiting.
TEST_F(FleetCliTest, ALargeListAtSixtyFourWorkersDoesNotCrash) {
    AppendDeadPort("x", 377357);
    QProcess cli;
    cli.start(Cli(), Args({"--parallel", "64", "--timeout", "1"}));
    ASSERT_TRUE(cli.waitForStarted());
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (out.count('\n') < 3000 && cli.state() == QProcess::Running && clock.elapsed() < 120000) {
        cli.waitForReadyRead(200);
        out += cli.readAllStandardOutput();
    }
    ASSERT_EQ(cli.state(), QProcess::Running)
        << "ended early: " << int(cli.exitStatus()) << " " << cli.exitCode();
    // The whole list is read by now; it and the modules at work are all that is held (a
    // document tree of the list took over a gigabyte).
    const qint64 peakKb = PeakMemoryKb(cli.processId());
    EXPECT_GT(peakKb, 0);
#ifndef __SANITIZE_THREAD__  // ThreadSanitizer's shadow memory multiplies every figure
    EXPECT_LT(peakKb, 600 * 1024);
#endif
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 130);
    out += cli.readAllStandardOutput();
    const QList<QJsonObject> lines = JsonLines(out);
    ASSERT_GE(lines.size(), 3000);
    for (const QJsonObject& line : lines.mid(0, 3000))
        ASSERT_EQ(line["Description"].toString(), "x") << QJsonDocument(line).toJson().constData();
    EXPECT_EQ(lines.last()["Modules"].toInt(), 377357);
}

// Workers run at the lowest normal priority, never in Linux's idle class.
TEST_F(FleetCliTest, WorkersAreNotInTheIdleClass) {
    StartModules({{"--generate", "1", "--identify-silent", "--verbose"},
                  {"--generate", "1", "--identify-silent", "--verbose"}});
    QProcess cli;
    cli.start(Cli(), Args({"--parallel", "2", "--timeout", "600"}));
    ASSERT_TRUE(cli.waitForStarted());
    for (auto& sim : sims) ASSERT_TRUE(sim->Log("1#$84", 20000).contains("1#$84"));
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(cli.processId()));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(threads.size(), 3);
    for (const QString& tid : threads) {
        const int policy = sched_getscheduler(pid_t(tid.toInt()));
        EXPECT_NE(policy, SCHED_IDLE) << "thread " << tid.toStdString();
        EXPECT_NE(policy, -1) << "thread " << tid.toStdString();
    }
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(30000));
}

TEST_F(FleetCliTest, InterruptAbortsEveryModule) {
    StartModules({{"--generate", "10", "--block", "30", "--silence-after", "1", "--verbose"},
                  {"--generate", "10", "--block", "30", "--silence-after", "1", "--verbose"},
                  {"--generate", "10"}});
    QProcess cli;
    cli.start(Cli(), Args({"--parallel", "2", "--timeout", "600"}));
    ASSERT_TRUE(cli.waitForStarted());
    // Both silent modules have sent their first block.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            sims[size_t(i)]->Log(QStringLiteral("silent now"), 20000).contains("silent now"));
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 130);
    const QList<QJsonObject> lines = JsonLines(cli.readAllStandardOutput());
    ASSERT_EQ(lines.size(), 4);
    // The two stalled modules keep the block they sent, marked as partial; the third never
    // started.
    int partial = 0;
    for (const QJsonObject& line : lines.mid(0, 3)) {
        EXPECT_EQ(line["Result"].toString(), "cancelled");
        if (line["Records"].toInt() == 0) {
            EXPECT_TRUE(line["File"].isNull());
            continue;
        }
        ++partial;
        EXPECT_EQ(line["Records"].toInt(), 30);
        EXPECT_TRUE(line["File"].toString().contains("_unvollstaendig"))
            << line["File"].toString().toStdString();
    }
    EXPECT_EQ(partial, 2);
    EXPECT_EQ(lines[3]["Failed"].toInt(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(sims[size_t(i)]
                        ->Log(QStringLiteral("abort received"))
                        .contains(QStringLiteral("abort received")));
}

TEST_F(FleetCliTest, RefusesBadInput) {
    StartModules({{"--generate", "1"}});
    EXPECT_EQ(TestSupport::Run(Cli(), Args({"--parallel", "0"})).exitCode, 1);
    EXPECT_EQ(TestSupport::Run(Cli(), Args({"--tcp", "127.0.0.1:1"})).exitCode, 1);
    auto noDir = Args({});
    noDir.removeAt(noDir.indexOf("--out-dir") + 1);
    noDir.removeAll("--out-dir");
    EXPECT_EQ(TestSupport::Run(Cli(), noDir).exitCode, 1);
    ASSERT_TRUE(TestSupport::WriteFile(listPath(), "<Adressliste><Adresse"));
    const auto r = TestSupport::Run(Cli(), Args({}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    // An empty list is nothing to do, and nothing failed.
    ASSERT_TRUE(AddressList::Write(listPath(), {}));
    const auto empty = TestSupport::Run(Cli(), Args({}));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "{\"Modules\":0,\"Finished\":0,\"Failed\":0}\n");
}

}  // namespace
