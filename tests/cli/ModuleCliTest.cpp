// orvane4-cli readout and oplog against swm-sim: outputs, results and exit codes.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "core/app/ConfigFile.h"
#include "core/app/ProgramDir.h"
#include "tests/support/SimProcess.h"
#include "tests/support/TestSupport.h"

namespace {

QString Cli() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

QJsonObject Json(const QByteArray& line) {
    return QJsonDocument::fromJson(line).object();
}

QStringList Range() {
    return {"--from", "02.01.2021", "--to", "04.01.2021"};
}

TEST(ModuleCliTest, ReadoutWritesEveryOutput) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    const QString jsonl = dir.filePath("rows.jsonl"), out = dir.filePath("log.ov4"),
                  trace = dir.filePath("trace.txt"), raw = dir.filePath("raw.txt");
    const auto r = TestSupport::Run(
        Cli(), QStringList{"readout", "--tcp", sim.Address(), "--timeout", "5", "--jsonl", jsonl,
                           "--out", out, "--trace", trace, "--raw", raw} +
                   Range());
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.endsWith("}\n"));
    EXPECT_EQ(r.out.count('\n'), 1);
    const QJsonObject summary = Json(r.out);
    EXPECT_EQ(summary.keys().size(), 8);
    EXPECT_EQ(summary["ModuleName"].toString(), "ZM 0815");
    EXPECT_EQ(summary["Location"].toString(), "Windpark Nord");
    EXPECT_EQ(summary["FirmwareVersion"].toString(), "3.0.0.17");
    EXPECT_EQ(summary["ProgramVersion"].toString(), "4.1.5.11");
    EXPECT_EQ(summary["ProtocolVersion"].toString(), "1.5");
    EXPECT_EQ(summary["ProtocolLevel"].toInt(), 5);
    EXPECT_EQ(summary["Result"].toString(), "finished");
    const int records = summary["Records"].toInt();
    ASSERT_GT(records, 100);

    const QByteArray rows = TestSupport::ReadFile(jsonl);
    EXPECT_EQ(rows.count('\n'), records);
    EXPECT_TRUE(
        rows.startsWith("{\"Position\":1,\"Datum\":\"02.01.2021\",\"Uhrzeit\":\"00:00:00\","));
    EXPECT_EQ(TestSupport::ReadFile(raw).count("\r\n"), records);
    EXPECT_TRUE(TestSupport::ReadFile(trace).contains("  >>  1#$84\r\n"));

    // The saved log loads with the same rows.
    const auto info = TestSupport::Run(Cli(), {"info", out});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_EQ(Json(info.out)["Records"].toInt(), records);
    const auto loaded = TestSupport::Run(Cli(), {"rows", out});
    EXPECT_EQ(loaded.out, rows);
}

TEST(ModuleCliTest, ResultsAndExitCodes) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString deadAddress = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    struct Case {
        QStringList simArgs;  // empty: nothing listens
        QString lang;
        int exitCode;
        QString result;
        QString message;
    };
    const Case cases[] = {
        {{"--protocol", "1.6"}, "de", 6, "unknown-protocol", "Unbekanntes Protokoll gefunden."},
        {{"--garbage-lines", "5"},
         "uk",
         5,
         "connection-lost",
         "The connection to the module was interrupted."},
        {{}, "dk", 5, "connection-lost", "Forbindelsen til modulet blev afbrudt."},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SimProcess> sim;
        QString address = deadAddress;
        if (!c.simArgs.isEmpty()) {
            sim = std::make_unique<SimProcess>(QStringList{"--tcp", "0"} + c.simArgs);
            ASSERT_TRUE(sim->Started());
            address = sim->Address();
        }
        const auto r = TestSupport::Run(
            Cli(),
            QStringList{"readout", "--tcp", address, "--timeout", "1", "--lang", c.lang} + Range());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.simArgs.join(' ').toStdString();
        EXPECT_EQ(Json(r.out)["Result"].toString(), c.result);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.constData();
    }
}

TEST(ModuleCliTest, UsageErrors) {
    const QStringList cases[] = {
        {"readout", "--from", "01.01.2021", "--to", "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--com", "/dev/null", "--from", "01.01.2021", "--to",
         "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--to", "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--from", "03.01.2021", "--to", "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--from", "2021-01-01", "--to", "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--from", "01.01.2021", "--to", "02.01.2021",
         "--timeout", "0"},
        {"readout", "--tcp", "127.0.0.1", "--from", "01.01.2021", "--to", "02.01.2021"},
        {"readout", "--tcp", "127.0.0.1:1", "--from", "01.01.2021", "--to", "02.01.2021", "--bogus",
         "x"},
        {"oplog", "--com", "/dev/null", "--from", "01.01.2021", "--to", "02.01.2021"},
    };
    for (const QStringList& args : cases) {
        const auto r = TestSupport::Run(Cli(), args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST(ModuleCliTest, OutputThatCannotBeCreatedStillReportsTheReadout) {
    SimProcess sim = SimProcess::Tcp({"--generate", "5"});
    ASSERT_TRUE(sim.Started());
    const auto r = TestSupport::Run(Cli(), QStringList{"readout", "--tcp", sim.Address(), "--jsonl",
                                                       "/nonexistent/folder/rows.jsonl"} +
                                               Range());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Json(r.out)["Result"].toString(), "finished");
}

TEST(ModuleCliTest, TerminationSendsTheAbortAndKeepsTheRows) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--block", "30", "--silence-after", "1"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    QProcess cli;
    cli.start(Cli(), QStringList{"readout", "--tcp", sim.Address(), "--timeout", "600", "--jsonl",
                                 dir.filePath("rows.jsonl")} +
                         Range());
    ASSERT_TRUE(cli.waitForStarted());
    QByteArray err;
    while (!err.contains("Daten: 30") && cli.state() == QProcess::Running) {
        cli.waitForReadyRead(100);
        err += cli.readAllStandardError();
    }
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 130);
    const QJsonObject summary = Json(cli.readAllStandardOutput());
    EXPECT_EQ(summary["Result"].toString(), "cancelled");
    EXPECT_EQ(summary["Records"].toInt(), 30);
    EXPECT_EQ(TestSupport::ReadFile(dir.filePath("rows.jsonl")).count('\n'), 30);
    EXPECT_TRUE(
        sim.Log(QStringLiteral("abort received")).contains(QStringLiteral("abort received")));
}

TEST(ModuleCliTest, ReadoutOverASerialDevice) {
    SimProcess sim({"--pty", "--generate", "5"});
    ASSERT_TRUE(sim.Started());
    const auto r = TestSupport::Run(
        Cli(), QStringList{"readout", "--com", sim.Device(), "--timeout", "2"} + Range());
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject summary = Json(r.out);
    EXPECT_EQ(summary["Result"].toString(), "finished");
    EXPECT_EQ(summary["ModuleName"].toString(), "ZM 0815");
    EXPECT_EQ(summary["ProtocolLevel"].toInt(), 0);
    EXPECT_GT(summary["Records"].toInt(), 100);
}

TEST(ModuleCliTest, OplogOutputs) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--oplog-per-day", "4"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    for (const QString lang : {"de", "uk"}) {
        const QString jsonl = dir.filePath("op.jsonl"), csv = dir.filePath("op.csv");
        const auto r =
            TestSupport::Run(Cli(), QStringList{"oplog", "--tcp", sim.Address(), "--jsonl", jsonl,
                                                "--csv", csv, "--lang", lang} +
                                        Range());
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QJsonObject summary = Json(r.out);
        EXPECT_EQ(summary.keys().size(), 6);
        EXPECT_EQ(summary["Result"].toString(), "finished");
        EXPECT_EQ(summary["ProgramVersion"].toString(), "4.1.5.11");
        const int entries = summary["Entries"].toInt();
        ASSERT_GT(entries, 0);
        const QList<QByteArray> lines = TestSupport::ReadFile(jsonl).trimmed().split('\n');
        ASSERT_EQ(lines.size(), entries);
        const QJsonObject first = Json(lines[0]);
        EXPECT_EQ(first["Eintrag"].toInt(), 1);
        EXPECT_TRUE(first["Code"].isDouble());
        EXPECT_FALSE(first["Ereignis"].toString().isEmpty());
        const QByteArray table = TestSupport::ReadFile(csv);
        EXPECT_TRUE(table.startsWith(lang == "de" ? "Eintrag;Datum;Uhrzeit;Ereignis\r\n"
                                                  : "Entry;Date;Time;Event\r\n"));
        EXPECT_EQ(table.count("\r\n"), entries + 1);
    }
}

TEST(ModuleCliTest, AnOutFolderThatCannotBeMadeIsCalledAFolder) {
    QTemporaryDir dir;
    const QString list = dir.filePath("Adressliste.xml"), notAFolder = dir.filePath("file");
    ASSERT_TRUE(TestSupport::WriteFile(list, "<Adressliste></Adressliste>"));
    ASSERT_TRUE(TestSupport::WriteFile(notAFolder, "x"));
    const auto r = TestSupport::Run(Cli(), QStringList{"readout", "--addresses", list, "--out-dir",
                                                       notAFolder, "--lang", "uk"} +
                                               Range());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("The folder " + notAFolder.toUtf8())) << r.err.constData();
}

// Every report asked for is tried: a PDF that cannot be written does not hide that the HTML
// pages were, and the message names the file that failed.
TEST(ModuleCliTest, OplogTriesEveryReport) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--oplog-per-day", "4"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("no/such/folder/op.pdf"), html = dir.filePath("op.html");
    const auto r = TestSupport::Run(
        Cli(),
        QStringList{"oplog", "--tcp", sim.Address(), "--pdf", pdf, "--html", html} + Range());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(pdf.toUtf8())) << r.err.constData();
    EXPECT_TRUE(TestSupport::ReadFile(html).startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(Json(r.out)["Result"].toString(), "finished");
}

// A module that answers every acknowledgement with another block: the readout stops at the row
// limit of Config.ini with exit 10, and the rows read and the trace are written.
TEST(ModuleCliTest, EndlessModuleStopsAtTheStoredRowLimit) {
    SimProcess sim = SimProcess::Tcp({"--generate", "10", "--block", "50", "--endless"});
    ASSERT_TRUE(sim.Started());
    const QString config = ConfigFile::PathIn(ProgramDir());
    ASSERT_TRUE(TestSupport::WriteFile(config, "[Readout]\r\nRowLimit=2000\r\n"));
    QTemporaryDir dir;
    const QString out = dir.filePath("endless.ov4"), trace = dir.filePath("trace.txt");
    const auto r = TestSupport::Run(
        Cli(),
        QStringList{"readout", "--tcp", sim.Address(), "--out", out, "--trace", trace} + Range());
    QFile::remove(config);
    EXPECT_EQ(r.exitCode, 10) << r.err.constData();
    const QJsonObject summary = Json(r.out);
    EXPECT_EQ(summary["Result"].toString(), "row-limit");
    EXPECT_GE(summary["Records"].toInt(), 2000);
    EXPECT_LT(summary["Records"].toInt(), 2050);
    const auto info = TestSupport::Run(Cli(), {"info", out});
    EXPECT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_TRUE(TestSupport::ReadFile(trace).contains("row limit 2000"));
}

}  // namespace
