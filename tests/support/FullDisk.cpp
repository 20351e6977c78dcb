/*
 * Makes write failures real: the constructor mounts a size-limited tmpfs on a fresh folder under
 * /tmp, Fill() uses up its space with one filler file, Free() deletes that file, and the
 * destructor takes the mount away. A failed constructor step leaves mounted_ false and a reason in
 * whyNot_, so callers check IsValid() first.
 */
#include "tests/support/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>

FullDisk::FullDisk(qint64 sizeBytes) {
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("mounting a small tmpfs needs root (CI runs as root)");
        return;
    }
    char pattern[] = "/tmp/orvane4-fulldisk-XXXXXX";
    if (!::mkdtemp(pattern)) {
        whyNot_ = QStringLiteral("cannot create a mount point");
        return;
    }
    folder_ = QString::fromLocal8Bit(pattern);
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0777";
    if (::mount("tmpfs", pattern, "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        whyNot_ = QStringLiteral("mount -t tmpfs failed: %1")
                      .arg(QString::fromLocal8Bit(strerror(errno)));
        ::rmdir(pattern);
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk() {
    if (!mounted_) return;
    // MNT_DETACH unmounts even while a test still holds a file open; rmdir needs the bare mount
    // point and so comes second.
    const QByteArray path = QFile::encodeName(folder_);
    ::umount2(path.constData(), MNT_DETACH);
    ::rmdir(path.constData());
}

QString FullDisk::FilePath(const QString& name) const {
    return QDir(folder_).filePath(name);
}

void FullDisk::Fill(qint64 leaveFree) {
    const QByteArray filler = QFile::encodeName(FilePath(QStringLiteral("filler")));
    // O_APPEND lets a second Fill() extend the filler instead of overwriting its start.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    static const QByteArray block(4096, 'f');
    for (;;) {
        struct statvfs st;
        // Free space is measured again on each pass because tmpfs hands out whole pages: with
        // 4096-byte pages, 8192 bytes free and leaveFree 100, writes of 4096 and 3996 bytes leave
        // 0.
        if (::statvfs(QFile::encodeName(folder_).constData(), &st) != 0) break;
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        if (free <= leaveFree) break;
        const qint64 chunk = std::min<qint64>(block.size(), free - leaveFree);
        if (::write(fd, block.constData(), size_t(chunk)) <= 0) break;
    }
    ::close(fd);
}

void FullDisk::Free() {
    QFile::remove(FilePath(QStringLiteral("filler")));
}
