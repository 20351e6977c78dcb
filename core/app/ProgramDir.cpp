/*
 * Decides where the program keeps its settings and where it looks for shipped data. Both answers
 * build on the folder of the program file, so the same code serves an installed and a portable
 * copy.
 */
#include "core/app/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFileDir() {
    // Qt knows the program's folder only once an application object exists; before that the
    // current folder stands in.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

namespace {

QString InstalledDataDir() {
    // A program in "/usr/bin" gives "/usr/share/orvane4"; cleanPath resolves the ".." as text.
    return QDir::cleanPath(ProgramFileDir() + QStringLiteral("/../share/orvane4"));
}

}  // namespace

bool IsInstalled() {
    return QFileInfo(InstalledDataDir()).isDir();
}

QString UserSettingsDir() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/orvane4"));
}

QString ProgramDir() {
    QString dir = qEnvironmentVariable("ORVANE4_HOME");
    if (dir.isEmpty()) {
        const QString own = ProgramFileDir();
        // An installed program never writes beside itself, not even when run as root.
        if (!IsInstalled() && QFileInfo(own).isWritable())
            dir = own;
        else
            dir = UserSettingsDir();
    }
    QDir().mkpath(dir);
    return dir;
}

QStringList DataDirs() {
    return {ProgramDir(), ProgramFileDir(), InstalledDataDir()};
}

QString FindDataFile(const QString& relative) {
    if (relative.isEmpty()) return {};
    for (const QString& dir : DataDirs()) {
        const QString path = QDir(dir).filePath(relative);
        // A folder of that name does not count, and the search goes on.
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}
