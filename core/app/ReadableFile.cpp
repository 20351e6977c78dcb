/*
 * Checks that a path is a regular file and reads it up to the size found by that check.
 */
#include "core/app/ReadableFile.h"

#include <QFile>

#include "core/app/PosixFile.h"

ReadableFile CheckReadableFile(const QString& path) {
    const PosixFile::Status status = PosixFile::StatusOf(QFile::encodeName(path), true);
    return status.regular ? ReadableFile{true, status.size} : ReadableFile{};
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const ReadableFile check = CheckReadableFile(path);
    if (!check.ok) return false;
    QFile file(path);
    // The path may name something else since the check, so the opened file is tested again.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return false;
    bytes = file.read(check.size);
    return file.error() == QFileDevice::NoError;
}
