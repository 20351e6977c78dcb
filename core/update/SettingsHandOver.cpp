/*
 * Finishes an installed update at the next start. HandOverAtStart tests the flag, lets
 * AfterUpdateInstalled merge the old settings and delete downloads, then clears the flag in a
 * freshly read file.
 */
#include "core/update/SettingsHandOver.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/app/AnsiCodec.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/files/ReadableFile.h"

QString UpdateDownloadFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("orvane4/update"));
    QDir().mkpath(folder);
    // Set on each call, so a folder that already existed is narrowed as well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString UpdateDownloadPattern() {
    return QStringLiteral("Orvane4_Update-*");
}

void AfterUpdateInstalled(const QString& programDir) {
    const QString oldPath = QDir(programDir).filePath(QStringLiteral("oldConfig.ini"));
    if (QFile::exists(oldPath)) {
        QByteArray bytes;
        if (ReadWholeFile(oldPath, bytes)) {
            QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                            : AnsiCodec::Decode(bytes);
            // Values keep everything after the first "=", so they are taken from the raw lines.
            IniFile config(QDir(programDir).filePath(QStringLiteral("Config.ini")));
            QString section;
            for (QString line : text.split(u'\n')) {
                if (line.endsWith(u'\r')) line.chop(1);
                const QString trimmed = line.trimmed();
                if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
                    section = trimmed.mid(1, trimmed.size() - 2).trimmed();
                    continue;
                }
                qsizetype eq = line.indexOf(u'=');
                // Skips lines before the first section, comments, and lines with no "=" (-1) or no
                // name before it (0).
                if (section.isEmpty() || eq <= 0 || trimmed.startsWith(u';')) continue;
                // "Url=a=b" gives the key "Url" and the value "a=b". The key is trimmed, the value
                // keeps its spaces.
                config.WriteString(section, line.left(eq).trimmed(), line.mid(eq + 1));
            }
            // The old file goes only after a successful save, otherwise its settings would be
            // lost.
            if (config.Save()) QFile::remove(oldPath);
        }
    }
    // Runs even without an oldConfig.ini. The pattern ends in a wildcard, so unverified downloads
    // match too.
    QDir downloads(UpdateDownloadFolder());
    for (const QString& name :
         downloads.entryList({UpdateDownloadPattern()}, QDir::Files | QDir::System | QDir::Hidden))
        downloads.remove(name);
}

bool HandOverAtStart(const QString& programDir, QString* error) {
    const QString path = ConfigFile::PathIn(programDir);
    const QString section = QStringLiteral("Update");
    const QString flag = QStringLiteral("UpdateInstalliert");
    // A missing flag reads as 0, which means there is nothing to do and counts as success.
    if (IniFile(path).ReadInteger(section, flag, 0) != 1) return true;
    AfterUpdateInstalled(programDir);
    IniFile ini(path);  // as the hand-over left it
    ini.WriteInteger(section, flag, 0);
    return ini.Save(error);
}
