#pragma once
// Builds log files from plain lines for the tests: scrambled, CR LF, with the checksum line.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <optional>

#include "core/logfile/LogScrambler.h"

namespace LogFileTestFiles {

// Lines 1..N+3 as given (Latin-1), then the checksum line unless `checksum` is a text to use
// instead ("" leaves the line out).
inline QByteArray Build(const QList<QByteArray>& plainLines,
                        std::optional<QByteArray> checksum = std::nullopt) {
    LogScrambler scrambler;
    QByteArray out;
    for (QByteArray line : plainLines) {
        scrambler.Scramble(line.data(), size_t(line.size()));
        out += line + "\r\n";
    }
    QByteArray last = checksum ? *checksum : QByteArray::number(scrambler.Checksum());
    if (last.isEmpty()) return out;
    scrambler.Scramble(last.data(), size_t(last.size()));
    return out + last + "\r\n";
}

// The plain lines of a file (checksum line included).
inline QList<QByteArray> Unscramble(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    LogScrambler scrambler;
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        scrambler.Unscramble(line.data(), size_t(line.size()), true);
    }
    return lines;
}

inline bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace LogFileTestFiles
