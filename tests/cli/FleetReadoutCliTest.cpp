// orvane4-cli readout --addresses: many simulated modules, some faulty, in one run.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/module/AddressList.h"
#include "tests/module/SimProcess.h"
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

TEST_F(FleetCliTest, FaultyModulesFailAloneAndTheOthersAreWritten) {
    // A silent module first: with two at a time, every other module must still finish first.
    StartModules({{"--generate", "10", "--identify-silent"},
                  {"--generate", "10", "--disconnect-after", "1"},
                  {"--generate", "10", "--location", "../../Park:Süd", "--name", "CON"},
                  {"--generate", "10"},
                  {"--generate", "10"}});
    const auto r = TestSupport::Run(Cli(), Args({"--parallel", "2", "--timeout", "1"}));
    EXPECT_EQ(r.exitCode, 5) << r.err.constData();
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 6) << r.out.constData();
    EXPECT_EQ(lines.last(),
              QJsonDocument::fromJson(R"({"Modules":5,"Finished":3,"Failed":2})").object());
    EXPECT_EQ(lines[4]["Description"].toString(), "Modul 1");  // the silent one ends last

    QMap<QString, QJsonObject> byName;
    for (const QJsonObject& line : lines.mid(0, 5)) byName[line["Description"].toString()] = line;
    ASSERT_EQ(byName.size(), 5);
    for (const char* failed : {"Modul 1", "Modul 2"}) {
        EXPECT_EQ(byName[failed]["Result"].toString(), "connection-lost") << failed;
        EXPECT_TRUE(byName[failed]["File"].isNull()) << failed;
    }
    EXPECT_EQ(byName["Modul 1"]["Records"].toInt(), 0);
    EXPECT_EQ(byName["Modul 1"]["Address"].toString(),
              QStringLiteral("127.000.000.001:%1").arg(sims[0]->Port()));
    EXPECT_EQ(byName["Modul 2"]["Records"].toInt(), 50);

    // Unsafe names stay inside the folder; equal identities do not overwrite each other.
    const QStringList expected = {"Windpark Nord_ZM 0815_2021-01-02_2021-01-04.ov4",
                                  "Windpark Nord_ZM 0815_2021-01-02_2021-01-04_2.ov4",
                                  QStringLiteral("_.._Park_Süd__CON_2021-01-02_2021-01-04.ov4")};
    QStringList written;
    for (const char* good : {"Modul 3", "Modul 4", "Modul 5"}) {
        const QJsonObject line = byName[good];
        EXPECT_EQ(line["Result"].toString(), "finished") << good;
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
    EXPECT_EQ(QDir(outDir()).entryList(QDir::Files).size(), 3);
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
    for (const QJsonObject& line : lines.mid(0, 3)) {
        EXPECT_EQ(line["Result"].toString(), "cancelled");
        EXPECT_TRUE(line["File"].isNull());
    }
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
