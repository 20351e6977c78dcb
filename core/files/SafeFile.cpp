#include "core/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <mutex>
#include <set>

#include "core/files/PosixFile.h"
#include "core/files/WriteTarget.h"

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

// The temporary files and folders this process is writing. Their locks already keep other
// processes' cleaners away; this keeps our own away too where locks are per process (NFS).
std::mutex busyMutex;
std::set<QByteArray>& Busy() {
    static std::set<QByteArray> busy;
    return busy;
}

bool IsBusy(const QByteArray& path) {
    const std::lock_guard lock(busyMutex);
    return Busy().count(path) > 0;
}

// Opens what `path` names (a file, or a folder when `folder`) and takes its lock when nobody
// holds it; -1 when it is held, gone or was replaced meanwhile.
int LockIfFree(const QByteArray& path, const PosixFile::Status& named, bool folder) {
    const int fd = folder ? PosixFile::OpenFolder(path) : PosixFile::OpenRead(path);
    if (fd < 0) return -1;
    const PosixFile::Status open = PosixFile::StatusOf(fd);
    if (open.inode == named.inode && open.device == named.device && PosixFile::TryLock(fd))
        return fd;
    PosixFile::Close(fd);
    return -1;
}

// Removes a leftover scratch folder: the files in it, then the folder. Whatever else it holds
// (a folder, a link somebody put there) stays, and so does the folder.
void RemoveScratchFolder(const QByteArray& path) {
    const QDir dir(QFile::decodeName(path));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray inner = Native(dir.filePath(name));
        if (PosixFile::StatusOf(inner, false).regular) PosixFile::Remove(inner);
    }
    PosixFile::RemoveFolder(path);
}

}  // namespace

void SafeFile::MarkBusy(const QByteArray& path, bool busy) {
    const std::lock_guard lock(busyMutex);
    if (busy)
        Busy().insert(path);
    else
        Busy().erase(path);
}

QByteArray SafeFile::TemporaryPathFor(const QString& target) {
    return Native(target + QStringLiteral(".orvane4-") + RandomPart() + QStringLiteral(".tmp"));
}

// Removes our temporary files and scratch folders in `folder` that nobody holds locked any
// more: their writer died between writing and renaming. Only names of our own pattern, owned by
// this user, are looked at. A writer holds its lock from creating the name until the rename, so
// a temporary that another save is still writing is never touched. The name is removed while
// the lock is held, so a writer that created it but has not yet locked it notices and takes
// another name.
void SafeFile::RemoveStaleTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.orvane4-*.tmp")}, QDir::Files | QDir::Dirs | QDir::Hidden);
    for (const QString& name : names) {
        if (!IsTemporaryName(name)) continue;
        const QByteArray path = Native(dir.filePath(name));
        const PosixFile::Status named = PosixFile::StatusOf(path, false);
        if (!named.folder) {
            RemoveUnheld(path);
            continue;
        }
        if (!named.ownedByUs || IsBusy(path)) continue;
        const int fd = LockIfFree(path, named, true);
        if (fd < 0) continue;
        RemoveScratchFolder(path);
        PosixFile::Close(fd);
    }
}

bool SafeFile::RemoveUnheld(const QByteArray& path) {
    const PosixFile::Status named = PosixFile::StatusOf(path, false);
    if (!named.regular || !named.ownedByUs || IsBusy(path)) return false;
    const int fd = LockIfFree(path, named, false);
    if (fd < 0) return false;
    const bool removed = PosixFile::Remove(path);
    PosixFile::Close(fd);
    return removed;
}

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
    Discard();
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
    Discard();
    failed_ = false;
    error_.clear();
    if (path_.isEmpty()) return Fail(ENOENT);

    // A symbolic link stays a link: its target is the file replaced, where the link may be
    // followed at all.
    const WriteTarget resolved = ResolveWriteTarget(path_);
    if (!resolved.ok) return Fail(resolved.error);
    target_ = resolved.path;
    const QString target = QFile::decodeName(target_);
    const PosixFile::Status existing = PosixFile::StatusOf(target_, true);
    if (existing.exists && !existing.regular)
        return Fail(QFileInfo(target).isDir() ? PosixFile::ErrorText(EISDIR)
                                              : QStringLiteral("not a regular file"));

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    RemoveStaleTemporaries(folder);

    const mode_t ownerOnlyMask = ownerOnly_ ? mode_t(077) : mode_t(0);
    const mode_t mode = (existing.exists ? existing.mode : mode_t(0666)) & ~ownerOnlyMask;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = TemporaryPathFor(targetInfo.absoluteFilePath());
        MarkBusy(name, true);
        const int fd = PosixFile::CreateExclusive(name, mode);
        if (fd < 0) {
            const int error = errno;
            MarkBusy(name, false);
            if (error == EEXIST) continue;
            return Fail(error);
        }
        // Locked for as long as we write; a cleaner that got in before the lock removed the name.
        const bool locked = PosixFile::Lock(fd);
        const PosixFile::Status open = PosixFile::StatusOf(fd);
        const PosixFile::Status named = PosixFile::StatusOf(name, false);
        if (!locked || open.inode != named.inode || open.device != named.device) {
            PosixFile::Close(fd);
            MarkBusy(name, false);
            continue;
        }
        // An existing file keeps its mode whatever the umask says.
        if (existing.exists && !PosixFile::SetMode(fd, mode)) {
            const int error = errno;
            PosixFile::Close(fd);
            PosixFile::Remove(name);
            MarkBusy(name, false);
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
        MarkBusy(temporary_, false);
        temporary_.clear();
        return false;
    }
    MarkBusy(temporary_, false);
    temporary_.clear();
    // The new name is in place; a failure to make it durable cannot be undone, and the file is
    // complete, so it does not turn the save into a failure.
    PosixFile::SyncFolder(Native(QFileInfo(QFile::decodeName(target_)).absolutePath()));
    return true;
}

void SafeFile::Discard() {
    if (device_ && device_->isOpen()) device_->close();
    buffer_.clear();
    if (fd_ >= 0) {
        PosixFile::Close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        PosixFile::Remove(temporary_);
        MarkBusy(temporary_, false);
        temporary_.clear();
    }
}

QString SafeFile::ErrorString() const {
    return error_;
}

bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* error, bool ownerOnly) {
    SafeFile file(path);
    if (ownerOnly) file.SetOwnerOnly();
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
