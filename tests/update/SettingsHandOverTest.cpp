// The start after an update: the settings the installer left in oldConfig.ini are taken over
// before Config.ini is read, and the downloaded installers are removed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/update/SettingsHandOver.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Covers three kinds of key: Sprache and KomAktiv stand in both files and the old value wins, IP
// and Titel stand only in oldConfig.ini and are added, and Neu stands only in Config.ini and
// survives.
TEST(SettingsHandOver, MergesOldSettingsBeforeReading) {
    QTemporaryDir dir;
    WriteFile(ConfigFile::PathIn(dir.path()),
              "[Update]\r\nUpdateInstalliert=1\r\n[Sprache]\r\nSprache=de\r\n"
              "[Kommunikation]\r\nKomAktiv=tcp\r\nNeu=bleibt\r\n");
    WriteFile(QDir(dir.path()).filePath(QStringLiteral("oldConfig.ini")),
              "[Sprache]\r\nSprache=uk\r\n[Kommunikation]\r\nKomAktiv=com\r\n"
              "IP=a=b=c\r\n[PrintRows]\r\nTitel=Park \xd6st\r\n");
    // The installer lies in the download folder, not in dir, so its removal shows that the
    // hand-over cleans up there too.
    QFile installer(QDir(UpdateDownloadFolder()).filePath(QStringLiteral("Orvane4_Update-x1.deb")));
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();

    EXPECT_TRUE(HandOverAtStart(dir.path()));
    AppSettings s;
    WindowSettings w;
    ConfigFile::ReadStartup(dir.path(), s, w);
    EXPECT_EQ(s.Sprache, QStringLiteral("uk"));
    EXPECT_EQ(s.KomAktiv, QStringLiteral("com"));
    // Only the first equals sign separates key and value; the others belong to the value.
    EXPECT_EQ(s.IP, QStringLiteral("a=b=c"));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("oldConfig.ini"))));
    EXPECT_FALSE(installer.exists());
    IniFile ini(ConfigFile::PathIn(dir.path()));
    // The default 9 would show up if the key were missing, so 0 proves that the flag is present
    // and reset.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Update"), QStringLiteral("UpdateInstalliert"), 9), 0);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Kommunikation"), QStringLiteral("Neu"), {}),
              QStringLiteral("bleibt"));
    // The old file holds the single byte 0xD6, the Latin-1 form of this letter, which must still
    // read as U+00D6 after the merge.
    EXPECT_EQ(ini.ReadString(QStringLiteral("PrintRows"), QStringLiteral("Titel"), {}),
              QString::fromUtf8("Park \u00d6st"));
}

// Without the flag nothing is taken over and Config.ini is not rewritten.
TEST(SettingsHandOver, WithoutTheFlagTouchesNothing) {
    QTemporaryDir dir;
    const QByteArray config = "[Update]\r\nUpdateInstalliert=0\r\n[Sprache]\r\nSprache=de\r\n";
    const QString old = QDir(dir.path()).filePath(QStringLiteral("oldConfig.ini"));
    WriteFile(ConfigFile::PathIn(dir.path()), config);
    WriteFile(old, "[Sprache]\r\nSprache=uk\r\n");

    // The result is true here as well, so it does not tell whether settings were taken over.
    EXPECT_TRUE(HandOverAtStart(dir.path()));
    // Comparing the whole bytes also catches a rewrite that keeps the values but changes the
    // layout.
    EXPECT_EQ(ReadFile(ConfigFile::PathIn(dir.path())), config);
    EXPECT_TRUE(QFile::exists(old));
}

}  // namespace
