#pragma once
// The one check every reader makes before it reads a file: only a regular file is read (a FIFO
// without a writer would block open() for ever, a device such as /dev/zero never ends), and its
// size at that moment bounds every read of it, so a file that keeps growing is read up to there.
#include <QByteArray>
#include <QString>

class QFile;

struct ReadableFile {
    bool ok = false;  // a regular file (after following links)
    qint64 size = 0;
    QString error;  // why not, for messages
};

ReadableFile CheckReadableFile(const QString& path);

// Opens `path` into `file` for reading without ever blocking, and keeps it open only when what
// was opened is a regular file (a FIFO put in place of the file after a check is refused too).
// The size is that of the opened file; reads stay within it.
ReadableFile OpenReadableFile(const QString& path, QFile& file);

// The whole file read within that bound; false when it is no regular file or cannot be read
// (*error, when given, then says why).
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error = nullptr);

// As ReadWholeFile, for outside input with a size bound: a file larger than `maxBytes` is refused
// before anything of it is read.
bool ReadFileWithin(const QString& path, qsizetype maxBytes, QByteArray& bytes,
                    QString* error = nullptr);
