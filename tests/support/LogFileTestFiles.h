#pragma once
// Builds log files from plain lines for the tests: scrambled, CR LF, with the checksum line.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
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

// A record line of event `event` on `day` at `time`, the other fields fixed.
inline QByteArray RecordLine(const QDate& day, const QByteArray& time = "12:00:00", int event = 5) {
    return QByteArray::number(event) + ";1;" + time + ";" +
           day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + ";1;2;1;2;3;0;1;2;3;4;5";
}

// A record line of day `day` of May 2021 at hh:00:00 with event code `event`.
inline QByteArray MayLine(int day, int hour, int event = 5) {
    return RecordLine(QDate(2021, 5, day), QByteArray::number(100 + hour).right(2) + ":00:00",
                      event);
}

// A log file at `path` with one record a day in May 2024, days `firstDay` to
// `firstDay + days - 1`, under the identity line `identity`; returns the path.
inline QString WriteMayLog(const QString& path, const QByteArray& identity, int firstDay,
                           int days) {
    QList<QByteArray> lines = {"fill", QByteArray::number(days), identity};
    for (int d = firstDay; d < firstDay + days; ++d) lines << RecordLine(QDate(2024, 5, d));
    EXPECT_TRUE(Write(path, Build(lines)));
    return path;
}

}  // namespace LogFileTestFiles
