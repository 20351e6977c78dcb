#include "core/app/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFileDir() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString ProgramDir() {
    QString dir = qEnvironmentVariable("ORVANE4_HOME");
    if (dir.isEmpty()) {
        const QString own = ProgramFileDir();
        if (QFileInfo(own).isWritable())
            dir = own;
        else
            dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
    QDir().mkpath(dir);
    return dir;
}
