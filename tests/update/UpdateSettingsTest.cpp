// Settings, addresses and server texts of the update, without servers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/update/CurlHandle.h"
#include "core/update/UpdateServer.h"
#include "core/update/UpdateSettings.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks how the update settings are read from ini text and the environment, how Config.ini loses
// the rights of group and others once it holds the account, and how server addresses are parsed
// and built. The environment variables and the umask belong to the whole process, so the tests
// that change them put them back or remove them before they end. ModeOf returns 0 when stat fails,
// which equals none of the expected modes, so a missing file cannot pass for a narrowed one.
mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(UpdateSettings, DefaultsFileAndEnvironment) {
    // Variables left in the caller's environment would win over the file and fill the account that
    // must be empty here.
    qunsetenv("ORVANE4_UPDATE_USER");
    qunsetenv("ORVANE4_UPDATE_PASSWORD");
    const UpdateSettings defaults = UpdateSettings::Read(IniFile());
    EXPECT_TRUE(defaults.LookupUrl.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(defaults.Benutzer.isEmpty());
    EXPECT_TRUE(defaults.Passwort.isEmpty());
    EXPECT_EQ(defaults.Signaturschluessel, UpdateDefaults::SignatureKey());

    IniFile ini;
    // The password holds a '=' itself: the line has to be split at its first '=', so that
    // "Passwort=Pw=1234567a" yields "Pw=1234567a".
    ini.LoadText(
        QStringLiteral("[UpdateServer]\r\nBenutzer=abcdefghijk\r\nPasswort=Pw=1234567a\r\n"
                       "CaDatei=/etc/ca.pem\r\nLookupUrl=http://10.0.0.1:8080\r\n"));
    UpdateSettings s = UpdateSettings::Read(ini);
    EXPECT_EQ(s.Benutzer, QStringLiteral("abcdefghijk"));
    EXPECT_EQ(s.Passwort, QStringLiteral("Pw=1234567a"));
    EXPECT_EQ(s.CaDatei, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(s.LookupUrl, QStringLiteral("http://10.0.0.1:8080"));

    qputenv("ORVANE4_UPDATE_USER", "envuser0001");
    qputenv("ORVANE4_UPDATE_PASSWORD", "envpass0001");
    // The ini still holds its own account, so this second read shows that the environment takes
    // precedence over the file.
    s = UpdateSettings::Read(ini);
    qunsetenv("ORVANE4_UPDATE_USER");
    qunsetenv("ORVANE4_UPDATE_PASSWORD");
    EXPECT_EQ(s.Benutzer, QStringLiteral("envuser0001"));
    EXPECT_EQ(s.Passwort, QStringLiteral("envpass0001"));
}

TEST(UpdateSettings, ConfigWithAccountBecomesOwnerOnly) {
    QTemporaryDir dir;
    const QString path = ConfigFile::PathIn(dir.path());
    const QFile::Permissions everyone =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // A mask over the read and write rights of group and others. Any bit left after the & means
    // that someone besides the owner has access.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    ASSERT_TRUE(TestSupport::WriteFile(path, "[Sprache]\r\nSprache=de\r\n"));
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    // Called for its effect on the file: reading the settings also narrows the rights when the
    // file holds a password. The result is not needed.
    UpdateSettings::ReadFrom(dir.path());
    EXPECT_NE(QFile::permissions(path) & others, QFile::Permissions()) << "no account, no change";

    ASSERT_TRUE(TestSupport::WriteFile(path, "[UpdateServer]\r\nPasswort=abc123def45\r\n"));
    UpdateSettings::ReadFrom(dir.path());
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    // A later write of the settings keeps the narrowed rights.
    IniFile ini(path);
    ini.WriteString(QStringLiteral("UpdateServer"), QStringLiteral("ServerPort"),
                    QStringLiteral("2121"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
}

// The account is written owner-only from the first byte on, whatever the umask: a new file is
// created so, and an existing file that receives it loses the rights of group and others.
TEST(UpdateSettings, ConfigReceivingThePasswordIsWrittenOwnerOnly) {
    QTemporaryDir dir;
    // With umask 022 a file created with the usual 0666 would end up as 0644. The 0600 expected
    // below therefore has to come from the code that saves the file and not from the caller's
    // umask.
    const mode_t oldMask = ::umask(022);
    const QString fresh = ConfigFile::PathIn(dir.path());
    IniFile ini;
    ini.WriteString(QStringLiteral("UpdateServer"), QStringLiteral("Passwort"),
                    QStringLiteral("abc123def45"));
    // The results are kept in variables and asserted at the end, because a failing ASSERT would
    // leave the test before the old umask is restored.
    const bool saved = ini.SaveAs(fresh);
    const QString existing = dir.filePath(QStringLiteral("existing.ini"));
    const bool written = TestSupport::WriteFile(existing, "[Sprache]\r\nSprache=de\r\n");
    ::chmod(QFile::encodeName(existing).constData(), 0644);
    IniFile plain(existing);
    const bool plainSaved = plain.Save();
    // The mode is taken between the two saves, since the second one adds the password and narrows
    // the same file.
    const mode_t plainMode = ModeOf(existing);
    plain.WriteString(QStringLiteral("UpdateServer"), QStringLiteral("Passwort"),
                      QStringLiteral("abc123def45"));
    const bool secretSaved = plain.Save();
    ::umask(oldMask);
    ASSERT_TRUE(saved && written && plainSaved && secretSaved);
    EXPECT_EQ(ModeOf(fresh), mode_t(0600));
    EXPECT_EQ(plainMode, mode_t(0644)) << "a file without a secret keeps its mode";
    EXPECT_EQ(ModeOf(existing), mode_t(0600));
}

TEST(UpdateServer, ServerInfoBody) {
    EXPECT_EQ(UpdateServer::FromServerInfo("ftp.orvane.de:2121"),
              (UpdateServer{QStringLiteral("ftp.orvane.de"), 2121}));
    EXPECT_EQ(UpdateServer::FromServerInfo("10.1.2.3:21"),
              (UpdateServer{QStringLiteral("10.1.2.3"), 21}));
    // The text is taken as it is, without trimming, and the port must be plain digits from 1 to
    // 65535: 0, 65536 and "+21" are refused. A second colon, an empty host and characters that do
    // not belong in a host name are refused too.
    for (const char* bad :
         {"ftp.orvane.de:2121\n", "ftp.orvane.de:2121 ", "ftp.orvane.de", ":21", "a:b:21", "host:0",
          "host:65536", "host:+21", "ho st:21", "host:", "host:21\r\n", "<html>:21"})
        EXPECT_FALSE(UpdateServer::FromServerInfo(bad)) << bad;
}

TEST(UpdateServer, LookupAddress) {
    // A setting without a scheme gets https, and one without a path gets
    // /UpdateServer/Serverinfo.dat. An address that already names Serverinfo.dat stays as it is.
    // Other schemes, an account inside the address and an empty setting give no address.
    const struct {
        const char* setting;
        const char* address;  // empty: refused
    } cases[] = {
        {"www.orvane.de", "https://www.orvane.de/UpdateServer/Serverinfo.dat"},
        {"https://www.orvane.de/", "https://www.orvane.de/UpdateServer/Serverinfo.dat"},
        {"http://10.0.0.5:8080", "http://10.0.0.5:8080/UpdateServer/Serverinfo.dat"},
        {"https://a.example/x/Serverinfo.dat", "https://a.example/x/Serverinfo.dat"},
        {"ftp://a.example/", ""},
        {"file:///etc/passwd", ""},
        {"https://user:pw@a.example/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerInfoAddress(QString::fromLatin1(c.setting)).value_or(QString()),
                  QString::fromLatin1(c.address))
            << c.setting;
}

TEST(UpdateServer, FtpAddressOfAServerPath) {
    EXPECT_EQ(FtpUrl(QStringLiteral("h"), 21, QStringLiteral("Orvane 4/UpdateInfos.xml")),
              QStringLiteral("ftp://h:21/Orvane%204/UpdateInfos.xml"));
    // In an FTP address a plain leading slash only separates the host from the path, so the slash
    // of an absolute path is written as %2F. '#' and '?' are encoded because they would otherwise
    // end the path.
    EXPECT_EQ(FtpUrl(QStringLiteral("h"), 2121, QStringLiteral("/pub/a#b?.deb")),
              QStringLiteral("ftp://h:2121/%2Fpub/a%23b%3F.deb"));
    // A line break ends an FTP command, so the rest of such a path could be read as a command of
    // its own. The result is an empty address.
    EXPECT_EQ(FtpUrl(QStringLiteral("h"), 21, QStringLiteral("a\r\nDELE b")), QString());
}

}  // namespace
