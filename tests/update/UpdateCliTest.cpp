// orvane4-cli update-check against the test servers: JSON, exit codes, the looked-up server
// kept in Config.ini, the account kept out of every output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "core/app/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tests/update/TestUpdateServer.h"

namespace {

using Certificate = TestUpdateServer::Certificate;

// Runs orvane4-cli as a child process against the shared test servers and checks its exit code,
// its JSON and the Config.ini it leaves behind. SetUp publishes a signed update and a look-up
// answer, then writes a Config.ini whose stored server does not answer. Cli starts the program on
// that home folder and returns what it printed, and Json turns the output into an object for the
// tests. The servers outlive a test, so SetUp publishes its files again, while the home folder is
// new for each test and carries changes from one run to the next within it.
class UpdateCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = TestUpdateServer::Shared();
        // GTEST_SKIP leaves SetUp and keeps the test body from running, so the code below and the
        // tests can use server_ without a null check.
        if (!server_) GTEST_SKIP() << TestUpdateServer::SkipReason().toStdString();
        ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.6.0"), path_));
        ASSERT_TRUE(server_->PutFtpFile(path_, QByteArray(5000, 'x')));
        // Signing comes after the file is put, because the signature belongs to these 5000 'x'
        // bytes. Putting other bytes later without signing again leaves a signature that no longer
        // fits.
        ASSERT_TRUE(server_->Sign(path_, true));
        // The body has no line end: UpdateServer::FromServerInfo refuses "host:port" followed by a
        // newline or a space.
        ASSERT_TRUE(server_->PutHttpFile(
            QStringLiteral("UpdateServer/Serverinfo.dat"),
            "localhost:" + QByteArray::number(server_->FtpPort(Certificate::Good))));
        // The stored server does not answer; the account comes from the environment.
        const QByteArray config = "[UpdateServer]\r\nServerAdresse=127.0.0.1\r\nServerPort=" +
                                  QByteArray::number(TestUpdateServer::ClosedPort()) +
                                  "\r\nLookupUrl=" + server_->LookupUrl().toUtf8() +
                                  "\r\nCaDatei=" + server_->CaFile().toUtf8() +
                                  "\r\nSignaturschluessel=" + server_->MakerPublicKey().toUtf8() +
                                  "\r\n";
        ASSERT_TRUE(TestSupport::WriteFile(ConfigPath(), config));
    }

    QString ConfigPath() const { return QDir(home_.path()).filePath(QStringLiteral("Config.ini")); }

    // Starts update-check with the given arguments and collects both output streams. The account
    // check sits here so that each run made by a test is covered, whatever that run was meant to
    // show.
    TestSupport::ProcessResult Cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE4_HOME"), home_.path());
        env.insert(QStringLiteral("ORVANE4_UPDATE_USER"), server_->User());
        env.insert(QStringLiteral("ORVANE4_UPDATE_PASSWORD"), server_->Password());
        p.setProcessEnvironment(env);
        p.start(TestSupport::BinaryPath(QStringLiteral("orvane4-cli")),
                QStringList{QStringLiteral("update-check")} + args);
        p.waitForFinished(60000);
        TestSupport::ProcessResult r;
        // The exit code means nothing after a crash, so a crash becomes -1, which matches none of
        // the expected codes.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        const QByteArray all = r.out + r.err;
        // EXPECT is needed here: ASSERT returns without a value and would not compile in a
        // function that returns a result.
        EXPECT_FALSE(all.contains(server_->Password().toUtf8())) << "password in the output";
        EXPECT_FALSE(all.contains(server_->User().toUtf8())) << "user name in the output";
        return r;
    }

    // Holds the output to a single line that ends in a newline. Text that is not a JSON object
    // gives an empty object, so the value checks of the caller then fail on empty strings.
    static QJsonObject Json(const QByteArray& out) {
        EXPECT_TRUE(out.endsWith('\n'));
        EXPECT_EQ(out.count('\n'), 1);
        return QJsonDocument::fromJson(out).object();
    }

    TestUpdateServer* server_ = nullptr;
    QTemporaryDir home_;
    const QString path_ = QStringLiteral("Orvane 4/orvane4_4.1.6.0_amd64.deb");
};

TEST_F(UpdateCliTest, LookupFindsTheServerAndConfigKeepsIt) {
    const auto r = Cli({});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = Json(r.out);
    // The five keys are the ones read below. The count makes an extra key fail the test, such as a
    // Downloaded key when no download was asked for.
    EXPECT_EQ(o.keys().size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("Result")).toString(), QStringLiteral("update-available"));
    EXPECT_EQ(o.value(QStringLiteral("CurrentVersion")).toString(), QStringLiteral("4.1.5.11"));
    EXPECT_EQ(o.value(QStringLiteral("NewVersion")).toString(), QStringLiteral("4.1.6.0"));
    EXPECT_EQ(o.value(QStringLiteral("ServerPath")).toString(), path_);
    const QString found = QStringLiteral("localhost:%1").arg(server_->FtpPort(Certificate::Good));
    EXPECT_EQ(o.value(QStringLiteral("Server")).toString(), found);
    // The file is read from disk after the child process has ended, so it shows what the program
    // saved and not what it held in memory.
    const IniFile ini(ConfigPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("UpdateServer"), QStringLiteral("ServerAdresse"), {}),
              QStringLiteral("localhost"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("UpdateServer"), QStringLiteral("ServerPort"), 0),
              server_->FtpPort(Certificate::Good));
    // The next run connects directly.
    const auto again = Cli({});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Json(again.out).value(QStringLiteral("Server")).toString(), found);
}

TEST_F(UpdateCliTest, ResultsAndExitCodes) {
    // One folder serves both download cases, so the first must remove its file before the second
    // can expect the folder to be empty.
    QTemporaryDir downloads;
    const QString good = QStringLiteral("localhost:%1").arg(server_->FtpPort(Certificate::Good));
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(TestUpdateServer::ClosedPort());
    const QString lookup = QStringLiteral("--lookup");
    const QString http = server_->LookupUrl();
    // The order of the cases matters: "bad signature" replaces the file on the server and must
    // come after "download", which needs the signed bytes. Exit code 0 covers both "no-update" and
    // "update-available", so scripts have to read Result to tell them apart.
    const struct {
        const char* name;
        QByteArray version;
        QStringList args;
        int exitCode;
        const char* result;
    } cases[] = {
        {"no update", "4.1.5.11", {QStringLiteral("--server"), good}, 0, "no-update"},
        {"not a number", "4.1.a.0", {QStringLiteral("--server"), good}, 8, "no-result"},
        {"no server",
         "4.1.6.0",
         {QStringLiteral("--server"), closed, lookup,
          QStringLiteral("http://127.0.0.1:%1").arg(TestUpdateServer::ClosedPort())},
         5,
         "no-connection"},
        {"other CA",
         "4.1.6.0",
         {QStringLiteral("--server"), good, QStringLiteral("--ca"), server_->OtherCaFile(), lookup,
          http + QStringLiteral("/none")},
         5,
         "no-connection"},
        {"download",
         "4.1.6.0",
         {QStringLiteral("--server"), good, QStringLiteral("--download"), downloads.path()},
         0,
         "update-available"},
        {"bad signature",
         "4.1.6.0",
         {QStringLiteral("--server"), good, QStringLiteral("--download"), downloads.path()},
         9,
         "signature-invalid"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(server_->PutUpdateInfo(QString::fromLatin1(c.version), path_));
        if (QByteArray(c.name) == "bad signature") {
            // The bytes change from 'x' to 'y' but the length stays 5000 and the file is not
            // signed again, so the signature alone gives the change away.
            ASSERT_TRUE(server_->PutFtpFile(path_, QByteArray(5000, 'y')));
        }
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        const QJsonObject o = Json(r.out);
        EXPECT_EQ(o.value(QStringLiteral("Result")).toString(), QString::fromLatin1(c.result))
            << c.name;
        if (c.exitCode != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << c.name;
        }
        if (QByteArray(c.name) == "download") {
            const QString file = o.value(QStringLiteral("Downloaded")).toString();
            EXPECT_EQ(QFileInfo(file).path(), downloads.path());
            EXPECT_EQ(TestSupport::ReadFile(file), QByteArray(5000, 'x'));
            ASSERT_TRUE(QFile::remove(file));
        }
        if (QByteArray(c.name) == "bad signature") {
            // isNull is false for a missing key, which QJsonObject returns as undefined. The key
            // must therefore be present with the value null after a refused download.
            EXPECT_TRUE(o.value(QStringLiteral("Downloaded")).isNull());
            EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList());
        }
    }
}

// Malformed options end with 1: a server without a port, or a look-up address that is not http or
// https. A download folder that does not exist is well formed as an option and ends with 2
// instead.
TEST_F(UpdateCliTest, BadOptionsAreUsageErrors) {
    EXPECT_EQ(Cli({QStringLiteral("--server"), QStringLiteral("nohost")}).exitCode, 1);
    EXPECT_EQ(Cli({QStringLiteral("--lookup"), QStringLiteral("ftp://a/")}).exitCode, 1);
    EXPECT_EQ(Cli({QStringLiteral("--tcp"), QStringLiteral("a:1")}).exitCode, 1);
    EXPECT_EQ(Cli({QStringLiteral("--download"), QStringLiteral("/no/such/folder")}).exitCode, 2);
}

}  // namespace
