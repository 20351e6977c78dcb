#pragma once
// One checked way to write a file: a new temporary file beside the target (created exclusively),
// every write checked, flushed and synced, renamed over the target, then the folder synced.
// A failure at any step (a full disk included) is reported and leaves the old file exactly as it
// was. The temporary file is named "<target>.orvane4-XXXXXXXX.tmp" and locked while it is written;
// leftovers of a process that died before renaming are removed at the next save into the folder.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QIODevice;

class SafeFile {
public:
    explicit SafeFile(const QString& path);
    ~SafeFile();  // not committed: temporary removed, target untouched
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // For a file that holds a secret: a new file is created readable by its owner only, and an
    // existing target loses the rights of group and others (otherwise it keeps its mode).
    void SetOwnerOnly() { ownerOnly_ = true; }
    bool Open();                       // false: ErrorString() says why
    bool Write(QByteArrayView bytes);  // false from the first failed write on (disk full, ...)
    QIODevice* Device();  // for QPdfWriter/QTextStream users; errors surface at Commit()
    bool Commit();   // flush + fsync + rename + folder fsync; false leaves the old file as it was
    void Discard();  // removes the temporary; the target stays as it was
    QString ErrorString() const;  // the system's reason (strerror-like), for messages

    // The suffix pattern of our temporary files, for tests and cleaners.
    static bool IsTemporaryName(const QString& fileName);
    // A new temporary name beside `target` (an absolute path).
    static QByteArray TemporaryPathFor(const QString& target);
    // Removes the temporaries of ours in `folder` that no running save holds (see SafeFile.cpp).
    static void RemoveStaleTemporaries(const QString& folder);
    // Removes the file `path` when it is a regular file of this user that no writer holds
    // locked (as every writer of ours holds its unfinished file); true when it went.
    static bool RemoveUnheld(const QByteArray& path);
    // Marks a temporary of this process as being written (or no longer), for the cleaner.
    static void MarkBusy(const QByteArray& path, bool busy);

private:
    class Stream;
    bool Fail(int error);
    bool Fail(const QString& reason);
    bool Flush();

    QString path_;
    QByteArray target_;  // the file finally replaced (a symbolic link's target)
    QByteArray temporary_;
    QByteArray buffer_;
    QString error_;
    std::unique_ptr<Stream> device_;
    int fd_ = -1;
    bool failed_ = false;
    bool ownerOnly_ = false;
};

// Writes `bytes` as the whole new content of `path`; on failure *error (when given) says why.
// `ownerOnly`: the content is a secret (see SetOwnerOnly).
bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* error,
                     bool ownerOnly = false);

// Appends `bytes` to a log file (created owner-only when missing) with one checked write; never
// follows a symbolic link and refuses anything but a regular file.
bool AppendFileSafely(const QString& path, QByteArrayView bytes, QString* error);
