#pragma once
// The few system calls behind SafeFile and the bounded readers, each checked and retried on EINTR.
// Every function returns false (or -1) on failure and leaves errno set for ErrorText().
#include <sys/types.h>
#include <QByteArray>
#include <QString>

namespace PosixFile {

// The system's text for an errno value.
QString ErrorText(int error);

// Creates a new file (never an existing one, never through a symbolic link) open for writing.
int CreateExclusive(const QByteArray& path, mode_t mode);
// Opens a file for appending, creating it with `mode` when missing; never follows a symbolic link.
int OpenAppend(const QByteArray& path, mode_t mode);
// Opens a file for reading; never blocks, not even on a FIFO without a writer.
int OpenRead(const QByteArray& path);
// Creates a new folder (never an existing one).
bool MakeFolder(const QByteArray& path, mode_t mode);
// Opens a folder itself (never through a symbolic link), for locking and syncing it.
int OpenFolder(const QByteArray& path);
bool RemoveFolder(const QByteArray& path);

// Writes every byte, going on after short writes; false on the first failure.
bool WriteAll(int fd, const char* data, qint64 size);
bool Sync(int fd);
bool Close(int fd);
bool Rename(const QByteArray& from, const QByteArray& to);
bool Remove(const QByteArray& path);
// What a symbolic link holds, as written in it; false when `path` is no link.
bool ReadLink(const QByteArray& path, QByteArray& target);
// Makes a rename inside `folder` durable. File systems that cannot sync a folder count as done.
bool SyncFolder(const QByteArray& folder);

// Takes an exclusive advisory lock without waiting; false when someone else holds it.
bool TryLock(int fd);
bool Lock(int fd);

struct Status {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    bool symlink = false;
    bool ownedByUs = false;
    uid_t owner = 0;
    mode_t mode = 0;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
};
// Status of a path (the link itself when `followLinks` is false) or of an open file.
Status StatusOf(const QByteArray& path, bool followLinks);
Status StatusOf(int fd);
// The effective user of this process, the one every rule about owners is about.
uid_t CallerId();
bool SetMode(int fd, mode_t mode);

}  // namespace PosixFile
