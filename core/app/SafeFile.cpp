#include "core/app/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "core/app/PosixFile.h"

namespace {

constexpr qsizetype BufferSize = qsizetype(1) << 20;
constexpr int NameAttempts = 100;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString RandomPart() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 8; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return text;
}

// Removes our temporary files in `folder` that nobody holds locked any more: their writer died
// between writing and renaming.
void RemoveStaleTemporaries(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.orvane4-*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!SafeFile::IsTemporaryName(name)) continue;
        const QByteArray path = Native(QDir(folder).filePath(name));
        const PosixFile::Status named = PosixFile::StatusOf(path, false);
        if (!named.regular || !named.ownedByUs) continue;
        const int fd = PosixFile::OpenRead(path);
        if (fd < 0) continue;
        const PosixFile::Status open = PosixFile::StatusOf(fd);
        // Locked: its writer is still at work. The name is removed while the lock is held, so a
        // writer that created the file but has not yet locked it notices and takes another name.
        if (open.inode == named.inode && open.device == named.device && PosixFile::TryLock(fd))
            PosixFile::Remove(path);
        PosixFile::Close(fd);
    }
}

}  // namespace

// The unbuffered device over a SafeFile: every write goes straight to SafeFile::Write.
class SafeFile::Stream : public QIODevice {
public:
    explicit Stream(SafeFile& owner) : owner_(owner) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return owner_.Write(QByteArrayView(data, size)) ? size : -1;
    }

private:
    SafeFile& owner_;
};

SafeFile::SafeFile(const QString& path) : path_(path) {}

SafeFile::~SafeFile() {
    Cancel();
}

bool SafeFile::IsTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^.+\\.orvane4-[a-z0-9]{8}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

bool SafeFile::Fail(int error) {
    return Fail(PosixFile::ErrorText(error));
}

bool SafeFile::Fail(const QString& reason) {
    if (!failed_) error_ = reason;
    failed_ = true;
    return false;
}

bool SafeFile::Open() {
    Cancel();
    failed_ = false;
    error_.clear();
    if (path_.isEmpty()) return Fail(ENOENT);

    // A symbolic link stays a link: its target is the file replaced.
    QFileInfo info(path_);
    QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    target_ = Native(target);
    const PosixFile::Status existing = PosixFile::StatusOf(target_, true);
    if (existing.exists && !existing.regular)
        return Fail(QFileInfo(target).isDir() ? PosixFile::ErrorText(EISDIR)
                                              : QStringLiteral("not a regular file"));

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    RemoveStaleTemporaries(folder);

    const mode_t mode = existing.exists ? existing.mode : (ownerOnly_ ? 0600 : 0666);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = Native(targetInfo.absoluteFilePath() + QStringLiteral(".orvane4-") +
                                       RandomPart() + QStringLiteral(".tmp"));
        const int fd = PosixFile::CreateExclusive(name, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(errno);
        }
        // Locked for as long as we write; a cleaner that got in before the lock removed the name.
        const bool locked = PosixFile::Lock(fd);
        const PosixFile::Status open = PosixFile::StatusOf(fd);
        const PosixFile::Status named = PosixFile::StatusOf(name, false);
        if (!locked || open.inode != named.inode || open.device != named.device) {
            PosixFile::Close(fd);
            continue;
        }
        // An existing file keeps its mode whatever the umask says.
        if (existing.exists && !PosixFile::SetMode(fd, existing.mode)) {
            const int error = errno;
            PosixFile::Close(fd);
            PosixFile::Remove(name);
            return Fail(error);
        }
        fd_ = fd;
        temporary_ = name;
        buffer_.reserve(BufferSize);
        return true;
    }
    return Fail(EEXIST);
}

bool SafeFile::Flush() {
    if (buffer_.isEmpty()) return true;
    const bool ok = PosixFile::WriteAll(fd_, buffer_.constData(), buffer_.size());
    const int error = errno;
    buffer_.clear();
    return ok || Fail(error);
}

bool SafeFile::Write(QByteArrayView bytes) {
    if (failed_) return false;
    if (fd_ < 0) return Fail(EBADF);
    if (buffer_.size() + bytes.size() <= BufferSize) {
        buffer_.append(bytes);
        return true;
    }
    if (!Flush()) return false;
    if (bytes.size() >= BufferSize) {
        return PosixFile::WriteAll(fd_, bytes.data(), bytes.size()) || Fail(errno);
    }
    buffer_.append(bytes);
    return true;
}

QIODevice* SafeFile::Device() {
    if (!device_) device_ = std::make_unique<SafeFile::Stream>(*this);
    if (!device_->isOpen()) device_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return device_.get();
}

bool SafeFile::Commit() {
    if (device_ && device_->isOpen()) device_->close();
    if (fd_ < 0) {
        Fail(EBADF);
        return false;
    }
    bool ok = !failed_ && Flush();
    if (ok && !PosixFile::Sync(fd_)) ok = Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (NFS) report a failed write only when the file is closed.
    if (!PosixFile::Close(fd) && ok) ok = Fail(errno);
    if (ok && !PosixFile::Rename(temporary_, target_)) ok = Fail(errno);
    if (!ok) {
        PosixFile::Remove(temporary_);
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    // The new name is in place; a failure to make it durable cannot be undone, and the file is
    // complete, so it does not turn the save into a failure.
    PosixFile::SyncFolder(Native(QFileInfo(QFile::decodeName(target_)).absolutePath()));
    return true;
}

void SafeFile::Cancel() {
    if (device_ && device_->isOpen()) device_->close();
    buffer_.clear();
    if (fd_ >= 0) {
        PosixFile::Close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        PosixFile::Remove(temporary_);
        temporary_.clear();
    }
}

QString SafeFile::ErrorString() const {
    return error_;
}

bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* error) {
    SafeFile file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error) *error = file.ErrorString();
    return ok;
}

bool AppendFileSafely(const QString& path, QByteArrayView bytes, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    const QByteArray name = Native(path);
    const int fd = PosixFile::OpenAppend(name, 0600);
    if (fd < 0) return fail(PosixFile::ErrorText(errno));
    if (!PosixFile::StatusOf(fd).regular) {
        PosixFile::Close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    bool ok = PosixFile::WriteAll(fd, bytes.data(), bytes.size());
    int reason = errno;
    if (!PosixFile::Close(fd) && ok) {
        ok = false;
        reason = errno;
    }
    return ok || fail(PosixFile::ErrorText(reason));
}
