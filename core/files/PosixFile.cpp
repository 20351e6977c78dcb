/*
 * Wraps the Linux file calls so that callers get a plain success value or descriptor and read
 * errno for the reason. The calls that open, write, sync and lock are repeated here when a signal
 * interrupts them. Descriptors are handed out raw: the caller closes them, and closing also gives
 * up a lock taken with Lock() or TryLock(). Comparing device and inode from the two StatusOf()
 * forms shows whether a name still leads to the file that was opened.
 */
#include "core/files/PosixFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace PosixFile {

QString ErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    // The text may lie in the local buffer, so it is copied into the QString before that buffer
    // goes away.
    return QString::fromLocal8Bit(text);
}

int CreateExclusive(const QByteArray& path, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenAppend(const QByteArray& path, mode_t mode) {
    int fd;
    do {
        // O_NONBLOCK makes opening a FIFO that has no reader fail with ENXIO at once instead of
        // waiting for one.
        fd = ::open(path.constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenRead(const QByteArray& path) {
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool MakeFolder(const QByteArray& path, mode_t mode) {
    return ::mkdir(path.constData(), mode) == 0;
}

int OpenFolder(const QByteArray& path) {
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool RemoveFolder(const QByteArray& path) {
    return ::rmdir(path.constData()) == 0;
}

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {  // no progress and no reason: treat as a full device
            errno = ENOSPC;
            return false;
        }
        // A short write leaves the rest for the next round: with 4 of 10 bytes written, data moves
        // on by 4 and size becomes 6.
        data += written;
        size -= written;
    }
    return true;
}

bool Sync(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

bool Close(int fd) {
    // Linux releases the descriptor even when close() reports EINTR, so it is not retried.
    return ::close(fd) == 0 || errno == EINTR;
}

bool Rename(const QByteArray& from, const QByteArray& to) {
    return ::rename(from.constData(), to.constData()) == 0;
}

bool Remove(const QByteArray& path) {
    return ::unlink(path.constData()) == 0;
}

bool SyncFolder(const QByteArray& folder) {
    int fd;
    do {
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    bool ok = Sync(fd) || errno == EINVAL || errno == EROFS;
    // close() may overwrite errno, so the result of the sync is kept across it for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool TryLock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

bool Lock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

namespace {
Status FromStat(const struct stat& st) {
    Status s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.folder = S_ISDIR(st.st_mode);
    s.symlink = S_ISLNK(st.st_mode);
    s.ownedByUs = st.st_uid == ::geteuid();
    s.owner = st.st_uid;
    // Drops the file type bits and keeps the permission, setuid, setgid and sticky bits: 0100644
    // becomes 0644.
    s.mode = st.st_mode & 07777;
    s.size = st.st_size;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    return s;
}
}  // namespace

Status StatusOf(const QByteArray& path, bool followLinks) {
    struct stat st;
    const int rc = followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    // A failed call gives the default Status, so a followed link whose target is gone looks like a
    // missing file.
    return rc == 0 ? FromStat(st) : Status{};
}

Status StatusOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? FromStat(st) : Status{};
}

bool ReadLink(const QByteArray& path, QByteArray& target) {
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0) return false;
    // readlink() cuts a long target without an error, so a full buffer may hold only part of it.
    // At most 4095 bytes are accepted.
    if (n >= buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    target = buffer.left(n);
    return true;
}

uid_t CallerId() {
    return ::geteuid();
}

bool SetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode) == 0;
}

}  // namespace PosixFile
