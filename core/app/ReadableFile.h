#pragma once
// The one check every reader makes before it opens a file: only a regular file is opened (a FIFO
// without a writer would block open() for ever, a device such as /dev/zero never ends), and its
// size at that moment bounds every read of it, so a file that keeps growing is read up to there.
#include <QByteArray>
#include <QString>

struct ReadableFile {
    bool ok = false;  // a regular file (after following links)
    qint64 size = 0;
};

ReadableFile CheckReadableFile(const QString& path);

// The whole file read with CheckReadableFile's bound; false when it is no regular file or
// cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
