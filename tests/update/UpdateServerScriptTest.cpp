// scripts/update-server.sh points the settings at a local server while it runs and gives the
// program its own update settings back when it stops.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/TestSupport.h"
#include "tests/update/TestUpdateServer.h"

namespace {

mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Starts the script on free ports for `home` and waits until it has written the settings.
bool StartScript(QProcess& script, const QString& home, QString& output) {
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(
        QStringLiteral("bash"),
        {QStringLiteral(ORVANE4_SOURCE_DIR "/scripts/update-server.sh"), QStringLiteral("--home"),
         home, QStringLiteral("--ftp-port"), QString::number(TestUpdateServer::ClosedPort()),
         QStringLiteral("--http-port"), QString::number(TestUpdateServer::ClosedPort())});
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && script.state() != QProcess::NotRunning) {
        script.waitForReadyRead(200);
        output += QString::fromUtf8(script.readAll());
        if (output.contains(QStringLiteral("settings written"))) return true;
    }
    return false;
}

QString Stop(QProcess& script) {
    script.terminate();  // SIGTERM, as Ctrl+C
    script.waitForFinished(30000);
    return QString::fromUtf8(script.readAll());
}

TEST(UpdateServerScript, GivesTheSettingsBackWhenItStops) {
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/vsftpd")))
        GTEST_SKIP() << "the script needs root rights and vsftpd";

    QTemporaryDir home;
    const QString config = QDir(home.path()).filePath(QStringLiteral("Config.ini"));
    const QByteArray before =
        "[Sprache]\r\nSprache=uk\r\n[UpdateServer]\r\nServerAdresse=ftp.example.org\r\n"
        "ServerPort=21\r\nSignaturschluessel=RWTown\r\n[PrintRows]\r\nDatum=1\r\n";
    ASSERT_TRUE(TestSupport::WriteFile(config, before));
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0640), 0);

    QProcess script;
    QString output;
    ASSERT_TRUE(StartScript(script, home.path(), output)) << output.toStdString();
    const QByteArray during = TestSupport::ReadFile(config);
    EXPECT_TRUE(during.contains("Passwort=")) << during.toStdString();
    EXPECT_FALSE(during.contains("ftp.example.org"));
    EXPECT_TRUE(during.contains("[PrintRows]\r\nDatum=1\r\n"));
    // The program may change other settings while the server runs; they stay.
    ASSERT_TRUE(TestSupport::WriteFile(config, during + "[Neu]\r\nWert=1\r\n"));
    Stop(script);

    EXPECT_EQ(TestSupport::ReadFile(config), before + "[Neu]\r\nWert=1\r\n");
    EXPECT_EQ(ModeOf(config), mode_t(0640));

    // Without settings before, none are left behind.
    QTemporaryDir empty;
    QProcess second;
    output.clear();
    ASSERT_TRUE(StartScript(second, empty.path(), output)) << output.toStdString();
    Stop(second);
    EXPECT_FALSE(QFile::exists(QDir(empty.path()).filePath(QStringLiteral("Config.ini"))));
}

}  // namespace
