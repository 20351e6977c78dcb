/*
 * Opens and reads regular files, refusing everything else with a message. The reading functions go
 * through OpenReadableFile(), which takes type and size from the open descriptor, so both belong
 * to the file that is then read.
 */
#include "core/files/ReadableFile.h"

#include <QFile>
#include <cerrno>
#include <limits>

#include "core/files/PosixFile.h"

namespace {
ReadableFile Refused(const PosixFile::Status& status, int error) {
    ReadableFile refused;
    // The errno value counts only when there is no status; something that exists but is not
    // regular gets the fixed text.
    refused.error =
        status.exists ? QStringLiteral("not a regular file") : PosixFile::ErrorText(error);
    return refused;
}
}  // namespace

ReadableFile CheckReadableFile(const QString& path) {
    const PosixFile::Status status = PosixFile::StatusOf(QFile::encodeName(path), true);
    return status.regular ? ReadableFile{true, status.size, {}} : Refused(status, errno);
}

ReadableFile OpenReadableFile(const QString& path, QFile& file) {
    file.close();
    const int fd = PosixFile::OpenRead(QFile::encodeName(path));
    if (fd < 0) return Refused({}, errno);
    const PosixFile::Status status = PosixFile::StatusOf(fd);
    if (!status.regular) {
        PosixFile::Close(fd);
        return Refused(status, 0);
    }
    // On success the QFile owns the descriptor and closes it; until then it has to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        PosixFile::Close(fd);
        return Refused({}, EBADF);
    }
    return {true, status.size, {}};
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error) {
    return ReadFileWithin(path, std::numeric_limits<qsizetype>::max(), bytes, error);
}

bool ReadFileWithin(const QString& path, qsizetype maxBytes, QByteArray& bytes, QString* error) {
    bytes.clear();
    QFile file;
    const ReadableFile check = OpenReadableFile(path, file);
    if (!check.ok) {
        if (error) *error = check.error;
        return false;
    }
    // The limit itself is still allowed: with maxBytes 100, a file of 100 bytes is read and one of
    // 101 is refused.
    if (check.size > maxBytes) {
        if (error)
            *error =
                QStringLiteral("the file has %1 bytes, more than %2").arg(check.size).arg(maxBytes);
        return false;
    }
    // A file that shrank since the size was taken gives fewer bytes, which still counts as
    // success.
    bytes = file.read(check.size);
    if (file.error() == QFileDevice::NoError) return true;
    if (error) *error = file.errorString();
    bytes.clear();
    return false;
}
