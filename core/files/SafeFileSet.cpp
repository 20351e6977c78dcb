/*
 * Collects new files in a locked scratch folder and renames them to their targets in one pass.
 * Open() must succeed before Add(), and Commit() ends the set. The first error is kept in error_
 * and makes later Add() and Commit() calls fail until Open() starts afresh. entries_ lists the
 * files still in the scratch folder, which is what Discard() has to remove.
 */
#include "core/files/SafeFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <set>

#include "core/files/PosixFile.h"
#include "core/files/SafeFile.h"
#include "core/files/WriteTarget.h"

namespace {
constexpr int NameAttempts = 100;
}  // namespace

SafeFileSet::SafeFileSet(const QString& firstTarget) {
    const QFileInfo info(firstTarget);
    folder_ = info.absolutePath();
    firstName_ = info.fileName();
}

SafeFileSet::~SafeFileSet() {
    Discard();
}

bool SafeFileSet::Fail(int error) {
    return Fail(PosixFile::ErrorText(error));
}

bool SafeFileSet::Fail(const QString& reason) {
    if (error_.isEmpty()) error_ = reason;
    return false;
}

bool SafeFileSet::FailAt(const QByteArray& target, const QString& reason) {
    // The path is recorded only with the first error, so that it and the message stay about the
    // same failure.
    if (error_.isEmpty()) failedPath_ = QFile::decodeName(target);
    return Fail(reason);
}

bool SafeFileSet::Open() {
    Discard();
    error_.clear();
    failedPath_.clear();
    if (firstName_.isEmpty()) return Fail(ENOENT);
    if (!PosixFile::StatusOf(QFile::encodeName(folder_), true).folder) return Fail(ENOENT);
    SafeFile::RemoveStaleTemporaries(folder_);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = SafeFile::TemporaryPathFor(QDir(folder_).filePath(firstName_));
        SafeFile::MarkBusy(name, true);
        if (!PosixFile::MakeFolder(name, 0700)) {
            const int error = errno;
            SafeFile::MarkBusy(name, false);
            if (error == EEXIST) continue;
            return Fail(error);
        }
        // Locked while in use; a cleaner that got in before the lock removed it.
        const int fd = PosixFile::OpenFolder(name);
        const bool locked = fd >= 0 && PosixFile::Lock(fd);
        const PosixFile::Status open = PosixFile::StatusOf(fd);
        const PosixFile::Status named = PosixFile::StatusOf(name, false);
        // If a cleaner removed the folder before the lock was taken, the name is gone or leads to
        // another inode. The lock then protects nothing, and a new name is tried.
        if (!locked || open.inode != named.inode || open.device != named.device) {
            if (fd >= 0) PosixFile::Close(fd);
            SafeFile::MarkBusy(name, false);
            continue;
        }
        scratch_ = name;
        lock_ = fd;
        return true;
    }
    return Fail(EEXIST);
}

bool SafeFileSet::Add(const QString& name, QByteArrayView bytes) {
    if (lock_ < 0) return Fail(EBADF);
    if (!error_.isEmpty()) return false;
    const QByteArray file = QFile::encodeName(name);
    const QByteArray named = QFile::encodeName(folder_) + '/' + file;
    // The name is joined to the scratch folder as well as to the target folder, so a separator or
    // a dot name would lead out of both.
    if (file.isEmpty() || file.contains('/') || file == "." || file == "..")
        return FailAt(named, PosixFile::ErrorText(EINVAL));
    const WriteTarget target = ResolveWriteTarget(QFile::decodeName(named));
    if (!target.ok) return FailAt(named, target.error);
    const PosixFile::Status existing = PosixFile::StatusOf(target.path, true);
    if (existing.exists && !existing.regular)
        return FailAt(target.path, existing.folder ? PosixFile::ErrorText(EISDIR)
                                                   : QStringLiteral("not a regular file"));
    // Exclusive creation also catches a name added twice: the second Add() fails with EEXIST.
    const int fd = PosixFile::CreateExclusive(scratch_ + '/' + file, 0666);
    if (fd < 0) return FailAt(target.path, PosixFile::ErrorText(errno));
    // Listed before the first byte is written, so that Discard() also removes a file whose write
    // failed half-way.
    entries_.push_back({file, target.path});
    bool ok = PosixFile::WriteAll(fd, bytes.data(), bytes.size()) && PosixFile::Sync(fd);
    // Saved before Close(), which may change errno.
    int error = errno;
    // Some file systems (NFS) report a failed write only when the file is closed.
    if (!PosixFile::Close(fd) && ok) {
        ok = false;
        error = errno;
    }
    return ok || FailAt(target.path, PosixFile::ErrorText(error));
}

bool SafeFileSet::Commit() {
    if (lock_ < 0) return Fail(EBADF);
    if (!error_.isEmpty()) return false;
    // The entry moves last: until then the old set is reachable as it was.
    const QByteArray first = QFile::encodeName(firstName_);
    // With p1 as the first name, entries p1, p2, p3 become p2, p3, p1; the others keep their
    // order.
    std::stable_partition(entries_.begin(), entries_.end(),
                          [&first](const Entry& e) { return e.name != first; });
    std::set<QByteArray> folders;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const QByteArray target = entries_[i].target;
        if (!PosixFile::Rename(scratch_ + '/' + entries_[i].name, target)) {
            const int error = errno;
            // Files before i have already left the scratch folder, so they are dropped from the
            // list. If the third of three fails, only that one remains for Discard().
            entries_.erase(entries_.begin(), entries_.begin() + qsizetype(i));
            return FailAt(target, PosixFile::ErrorText(error));
        }
        // A followed link can lead to another folder, so the folder comes from each target, and
        // the set keeps it from being synced twice. For "/a" the slash is at 0, and the minimum of
        // 1 keeps "/".
        folders.insert(target.left(qMax(qsizetype(1), target.lastIndexOf('/'))));
    }
    entries_.clear();
    // The new names are in place; a failure to make them durable cannot be undone, and the
    // files are complete, so it does not turn the save into a failure.
    for (const QByteArray& folder : folders) PosixFile::SyncFolder(folder);
    Discard();
    return true;
}

void SafeFileSet::Discard() {
    // The files go first because rmdir() removes only an empty folder. After a full Commit() the
    // list is empty and just the folder is left.
    for (const Entry& e : entries_) PosixFile::Remove(scratch_ + '/' + e.name);
    entries_.clear();
    if (!scratch_.isEmpty()) {
        PosixFile::RemoveFolder(scratch_);
        SafeFile::MarkBusy(scratch_, false);
        scratch_.clear();
    }
    // The lock is released last, so another process's cleaner cannot take the folder while it is
    // being emptied.
    if (lock_ >= 0) {
        PosixFile::Close(lock_);
        lock_ = -1;
    }
}
