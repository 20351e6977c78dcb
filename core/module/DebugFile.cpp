/*
 * Appends lines to a size-limited file, moving the full file aside under a second name first.
 */
#include "core/module/DebugFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/files/PosixFile.h"
#include "core/files/SafeFile.h"

DebugFile::DebugFile(QString path, qint64 limit) : path_(std::move(path)), limit_(limit) {}

QString DebugFile::PreviousPath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".old.") + info.suffix());
}

bool DebugFile::Append(QByteArrayView line) {
    const QByteArray name = QFile::encodeName(path_);
    const PosixFile::Status current = PosixFile::StatusOf(name, false);
    // An empty file is not moved aside even for a line longer than the limit; reaching the limit
    // exactly is still allowed.
    if (current.regular && current.size > 0 && current.size + line.size() > limit_)
        PosixFile::Rename(name, QFile::encodeName(PreviousPath(path_)));
    return AppendFileSafely(path_, line, &error_);
}
