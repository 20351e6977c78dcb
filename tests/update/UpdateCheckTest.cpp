// The update check and download against real servers on loopback (vsftpd with explicit TLS,
// Python's HTTP server for Serverinfo.dat, minisign signatures).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/module/ModuleFraming.h"
#include "core/update/UpdateCheck.h"
#include "core/update/UpdateDownload.h"
#include "tests/support/TestSupport.h"
#include "tests/update/TestUpdateServer.h"

namespace {

using Outcome = UpdateCheckResult::Outcome;
using Certificate = TestUpdateServer::Certificate;

// Its TearDown runs once after the last test, so the servers and the system account go while the
// program is still running normally, not during static destruction. There is no SetUp: the first
// test that needs the servers starts them.
class ServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { TestUpdateServer::StopShared(); }
};
// The variable exists for its initializer, which registers the environment before main() runs the
// tests. GoogleTest takes ownership, so nothing here deletes it.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// The servers outlive the single test and the tests overwrite their files, so SetUp puts back a
// valid offer and a valid look-up answer each time. No test depends on what another one left
// behind.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = TestUpdateServer::Shared();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies may
        // use server_ without a check.
        if (!server_) GTEST_SKIP() << TestUpdateServer::SkipReason().toStdString();
        ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.6.0"),
                                           QStringLiteral("Orvane 4/orvane4_4.1.6.0_amd64.deb")));
        // No line break at the end: the look-up accepts exactly host:port, as
        // ServerInfoBodiesThatAreNoAnswer shows.
        ASSERT_TRUE(server_->PutHttpFile(
            QStringLiteral("UpdateServer/Serverinfo.dat"),
            "localhost:" + QByteArray::number(server_->FtpPort(Certificate::Good))));
    }

    UpdateCheckRequest Request(int port) const {
        UpdateCheckRequest request;
        request.Server = {QStringLiteral("127.0.0.1"), quint16(port)};
        request.Settings = server_->Settings();
        request.CurrentVersion = QStringLiteral("4.1.5.11");
        return request;
    }
    UpdateCheckRequest GoodRequest() const { return Request(server_->FtpPort(Certificate::Good)); }

    TestUpdateServer* server_ = nullptr;
};

TEST_F(UpdateCheckTest, StoredServerAnswersWithTheOffer) {
    const UpdateCheckResult r = RunUpdateCheck(GoodRequest());
    EXPECT_EQ(r.Result, Outcome::UpdateAvailable) << r.Error.toStdString();
    EXPECT_EQ(r.NewVersion, QStringLiteral("4.1.6.0"));
    EXPECT_EQ(r.ServerPath, QStringLiteral("Orvane 4/orvane4_4.1.6.0_amd64.deb"));
    // The stored server answered, so the look-up must not have taken part.
    EXPECT_FALSE(r.LookedUp);
}

// The closed port makes the stored server fail. The host localhost in the result can only come
// from Serverinfo.dat, because the request named 127.0.0.1.
TEST_F(UpdateCheckTest, StoredServerFailsAndTheLookupFindsTheRealOne) {
    const UpdateCheckResult r = RunUpdateCheck(Request(TestUpdateServer::ClosedPort()));
    EXPECT_EQ(r.Result, Outcome::UpdateAvailable) << r.Error.toStdString();
    EXPECT_TRUE(r.LookedUp);
    EXPECT_EQ(r.Server.Host, QStringLiteral("localhost"));
    EXPECT_EQ(r.Server.Port, server_->FtpPort(Certificate::Good));
}

// Calls the comparison directly without the fixture, so it also runs where the server tests are
// skipped.
TEST(UpdateOffer, ServerVersionsDecideTheOffer) {
    // 4.1.5.011 equals the own version in value but not in text: "0", no offer.
    EXPECT_EQ(CompareVersions(QStringLiteral("4.1.5.11"), QStringLiteral("4.1.5.011")),
              VersionOrder::Undecided);
    const struct {
        const char* version;
        const char* path;
        Outcome outcome;
    } cases[] = {
        {"4.1.6.0", "a.deb", Outcome::UpdateAvailable},
        {"4.1.5.11", "a.deb", Outcome::NoUpdate},
        {"4.1.5.011", "a.deb", Outcome::NoUpdate},
        {"4.1.5.9", "a.deb", Outcome::NoUpdate},
        {"4.2", "a.deb", Outcome::NoUpdate},
        {"", "a.deb", Outcome::NoUpdate},
        {"4.1.x.0", "a.deb", Outcome::NoResult},
        {"4.1.6.0", "", Outcome::NoResult},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferOutcome(QStringLiteral("4.1.5.11"), QString::fromLatin1(c.version),
                               QString::fromLatin1(c.path)),
                  c.outcome)
            << c.version;
}

// Takes two rows of the table above through the real server. NewVersion must repeat the server's
// text unchanged, even when there is no offer.
TEST_F(UpdateCheckTest, VersionFromTheServerDecides) {
    for (const char* version : {"4.1.5.011", "4.1.x.0"}) {
        ASSERT_TRUE(server_->PutUpdateInfo(QString::fromLatin1(version), QStringLiteral("a.deb")));
        const UpdateCheckResult r = RunUpdateCheck(GoodRequest());
        // The QByteArray makes this a comparison of contents; two plain char pointers would
        // compare addresses.
        EXPECT_EQ(r.Result,
                  QByteArray(version) == "4.1.x.0" ? Outcome::NoResult : Outcome::NoUpdate)
            << version;
        EXPECT_EQ(r.NewVersion, QString::fromLatin1(version));
    }
}

TEST_F(UpdateCheckTest, MissingOrBrokenUpdateInfoEndsWithoutResult) {
    // Well-formed XML without the Orvane4 element, XML that breaks off, and an empty entry that
    // stands for a missing file.
    for (const QByteArray& xml :
         {QByteArray("<Updates><Orvane3/></Updates>"),
          QByteArray("<Updates><Orvane4><Version>4.1.6.0</Version>"), QByteArray()}) {
        const QString file = QStringLiteral("Orvane 4/UpdateInfos.xml");
        ASSERT_TRUE(xml.isEmpty() ? server_->RemoveFtpFile(file) : server_->PutFtpFile(file, xml));
        EXPECT_EQ(RunUpdateCheck(GoodRequest()).Result, Outcome::NoResult) << xml.constData();
    }
}

// The stored server is a closed port, so the result hangs on the look-up answer alone.
TEST_F(UpdateCheckTest, ServerInfoBodiesThatAreNoAnswer) {
    const QByteArray port = QByteArray::number(server_->FtpPort(Certificate::Good));
    // The first four bodies contain the port of a working server, so a reader that trimmed blanks
    // or ignored the extra part would report an update and fail the test. 99999 lies above the
    // highest port, 65535.
    const QByteArray bodies[] = {"localhost:" + port + "\n",
                                 "localhost:" + port + "\r\n",
                                 " localhost:" + port,
                                 "localhost:" + port + ":1",
                                 "localhost",
                                 "localhost:99999",
                                 QByteArray()};
    for (const QByteArray& body : bodies) {
        ASSERT_TRUE(server_->PutHttpFile(QStringLiteral("UpdateServer/Serverinfo.dat"), body));
        const UpdateCheckResult r = RunUpdateCheck(Request(TestUpdateServer::ClosedPort()));
        EXPECT_EQ(r.Result, Outcome::LookupFailed) << body.toStdString();
        EXPECT_FALSE(r.LookedUp);
    }
}

// The closed port forces the look-up in both halves of the test.
TEST_F(UpdateCheckTest, LookupIsHttpsUnlessHttpIsWrittenOut) {
    UpdateCheckRequest request = Request(TestUpdateServer::ClosedPort());
    // The same plain HTTP server, named without a scheme: https is tried and fails.
    request.Settings.LookupUrl = QStringLiteral("127.0.0.1:%1").arg(server_->HttpPort());
    EXPECT_EQ(RunUpdateCheck(request).Result, Outcome::LookupFailed);
    // This address also spells out the path, while the fixture's default stops after the port;
    // both forms must lead to the answer.
    request.Settings.LookupUrl =
        QStringLiteral("http://127.0.0.1:%1/UpdateServer/Serverinfo.dat").arg(server_->HttpPort());
    EXPECT_EQ(RunUpdateCheck(request).Result, Outcome::UpdateAvailable);
}

TEST_F(UpdateCheckTest, UnverifiedServerOrWrongAccountIsNoConnection) {
    // Each row breaks one thing: the server's CA, the client's CA, the name in the certificate, or
    // the login after a good TLS handshake. The two CA rows mirror each other.
    const struct {
        const char* name;
        Certificate certificate;
        bool otherCa;
        bool wrongPassword;
    } cases[] = {
        {"certificate from another CA", Certificate::OtherCa, false, false},
        {"trusting another CA only", Certificate::Good, true, false},
        {"wrong host name", Certificate::WrongHost, false, false},
        {"wrong password", Certificate::Good, false, true},
    };
    for (const auto& c : cases) {
        // The stored server fails, and so does the one the look-up names.
        const int port = server_->FtpPort(c.certificate);
        ASSERT_TRUE(server_->PutHttpFile(QStringLiteral("UpdateServer/Serverinfo.dat"),
                                         "localhost:" + QByteArray::number(port)));
        // The stored server and the look-up answer name the same address, so the second attempt
        // meets the same obstacle as the first.
        UpdateCheckRequest request = Request(port);
        request.Server.Host = QStringLiteral("localhost");
        if (c.otherCa) request.Settings.CaDatei = server_->OtherCaFile();
        if (c.wrongPassword) request.Settings.Passwort = QStringLiteral("Wrong123pwd");
        const UpdateCheckResult r = RunUpdateCheck(request);
        EXPECT_EQ(r.Result, Outcome::NoConnection) << c.name;
        EXPECT_FALSE(r.LookedUp) << c.name;
        // The error text must give away neither the account's name nor its password, whichever
        // step failed.
        EXPECT_FALSE(r.Error.contains(server_->Password())) << c.name;
        EXPECT_FALSE(r.Error.contains(server_->User())) << c.name;
    }
}

class UpdateDownloadTest : public UpdateCheckTest {
protected:
    void SetUp() override {
        UpdateCheckTest::SetUp();
        // GTEST_SKIP in the base class returns from that SetUp alone, so this one carries on and
        // would use a null server.
        if (!server_) return;
        installer_ = QByteArray(300000, '\0');
        // i / 251 shifts the pattern, so it does not repeat every 256 bytes: byte 0 is 0, while
        // byte 256 is 1792 + 1, which is 1 modulo 256. Blocks that are lost or swapped in transfer
        // therefore show up in the comparison.
        for (qsizetype i = 0; i < installer_.size(); ++i) installer_[i] = char(i * 7 + i / 251);
        ASSERT_TRUE(server_->PutFtpFile(path_, installer_));
    }

    // Connects as localhost, a name the Good certificate covers. folder_ is new for each test, so
    // its content comes from the downloads of that test.
    UpdateDownloadResult Download() {
        return DownloadInstaller(
            {QStringLiteral("localhost"), quint16(server_->FtpPort(Certificate::Good))},
            server_->Settings(), path_, folder_.path(), nullptr);
    }
    QStringList FolderFiles() const { return QDir(folder_.path()).entryList(QDir::Files); }

    const QString path_ = QStringLiteral("Orvane 4/orvane4_4.1.6.0_amd64.deb");
    QByteArray installer_;
    QTemporaryDir folder_;
};

TEST_F(UpdateDownloadTest, GoodSignatureKeepsTheInstaller) {
    // Both minisign formats must pass; the second round replaces the signature of the first.
    for (bool legacy : {false, true}) {
        ASSERT_TRUE(server_->Sign(path_, true, legacy));
        const UpdateDownloadResult r = Download();
        ASSERT_EQ(r.Result, UpdateDownloadResult::Outcome::Downloaded) << r.Error.toStdString();
        EXPECT_EQ(QFileInfo(r.Path).path(), folder_.path());
        EXPECT_TRUE(QFileInfo(r.Path).fileName().startsWith(QStringLiteral("Orvane4_Update-")));
        EXPECT_EQ(TestSupport::ReadFile(r.Path), installer_);
        // The installer is the one file in the folder, so no signature or unverified copy stays
        // beside it.
        EXPECT_EQ(FolderFiles(), QStringList{QFileInfo(r.Path).fileName()});
        EXPECT_FALSE(r.Path.endsWith(UnverifiedSuffix()));
        // Masks out the rights of group and others; nothing may be left, as with mode 0600.
        EXPECT_EQ(QFile::permissions(r.Path) &
                      (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                  QFile::Permissions());
        // Removed so that the second round can again expect exactly one file.
        ASSERT_TRUE(QFile::remove(r.Path));
    }
}

TEST_F(UpdateDownloadTest, ChangedByteOtherKeyOrNoSignatureIsRefusedAndRemoved) {
    const struct {
        const char* name;
        bool makerKey;
        bool changeByte;
        bool dropSignature;
    } cases[] = {
        {"changed byte", true, true, false},
        {"another key", false, false, false},
        {"no signature", true, false, true},
    };
    for (const auto& c : cases) {
        // Puts the original back, since the row before may have left a changed file on the server.
        ASSERT_TRUE(server_->PutFtpFile(path_, installer_));
        // Signed before the change below, so the signature belongs to the original bytes.
        ASSERT_TRUE(server_->Sign(path_, c.makerKey));
        if (c.changeByte) {
            QByteArray changed = installer_;
            // Flips the lowest bit of one byte, here 0xAB to 0xAA. The size stays the same, so
            // nothing but the signature check can notice it.
            changed[123456] = char(changed[123456] ^ 0x01);
            ASSERT_TRUE(server_->PutFtpFile(path_, changed));
        }
        if (c.dropSignature) {
            ASSERT_TRUE(server_->RemoveFtpFile(path_ + QStringLiteral(".minisig")));
        }
        const UpdateDownloadResult r = Download();
        EXPECT_EQ(r.Result, UpdateDownloadResult::Outcome::SignatureInvalid) << c.name;
        EXPECT_TRUE(r.Path.isEmpty()) << c.name;
        // The refused file must be gone altogether, not just left under the unverified suffix.
        EXPECT_EQ(FolderFiles(), QStringList()) << c.name;
    }
}

// The file is signed properly, so the closed port is the one reason for the failure.
TEST_F(UpdateDownloadTest, UnreachableServerIsNoConnectionAndLeavesNothing) {
    ASSERT_TRUE(server_->Sign(path_, true));
    const UpdateDownloadResult r =
        DownloadInstaller({QStringLiteral("127.0.0.1"), quint16(TestUpdateServer::ClosedPort())},
                          server_->Settings(), path_, folder_.path(), nullptr);
    EXPECT_EQ(r.Result, UpdateDownloadResult::Outcome::NoConnection);
    EXPECT_EQ(FolderFiles(), QStringList());
}

// A download killed before its signature check leaves its file under the unverified suffix;
// the next check that keeps installers in that folder removes it, but never a verified
// installer nor the file of a download still running (it holds its lock).
TEST(UpdateDownloadLeftovers, TheNextCheckRemovesUnverifiedInstallers) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The first two names have the same form, so the lock taken below is what sets the running
    // download apart. The third lacks the suffix and must stay even without a lock.
    const QString killed = dir.filePath(QStringLiteral("Orvane4_Update-a1b2c3.deb.unverified"));
    const QString running = dir.filePath(QStringLiteral("Orvane4_Update-d4e5f6.deb.unverified"));
    const QString verified = dir.filePath(QStringLiteral("Orvane4_Update-g7h8i9.deb"));
    for (const QString& path : {killed, running, verified})
        ASSERT_TRUE(TestSupport::WriteFile(path, "installer"));
    // flock belongs to the opened file, not to the process. The check opens the file anew and so
    // meets this lock, although both run in the same process.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    UpdateCheckRequest request;
    // Stored server and look-up both point at closed ports, so the clean-up is shown to work
    // without any server, and the test needs no root rights.
    request.Server = {QStringLiteral("127.0.0.1"), quint16(TestUpdateServer::ClosedPort())};
    request.Settings.LookupUrl =
        QStringLiteral("http://127.0.0.1:%1/Serverinfo.dat").arg(TestUpdateServer::ClosedPort());
    request.CurrentVersion = QStringLiteral("4.1.5.11");
    // Names the folder to tidy; the other checks in these tests leave it unset.
    request.DownloadFolder = folder.path();
    EXPECT_NE(RunUpdateCheck(request).Result, Outcome::UpdateAvailable);
    ::close(held);

    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_TRUE(QFile::exists(verified));
}

}  // namespace
