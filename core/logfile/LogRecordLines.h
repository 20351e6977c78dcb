#pragma once
// The lines of a log file as they are read in order: each one unscrambled as it comes (the
// checksum runs over all but the last), the record lines split into their fields and dated.
//
//   LogRecordLines lines;
//   if (!lines.Open(path)) ...;  lines.Announced();  lines.Next();  // the identity line
//   while (...) switch (lines.NextRecord()) { case LogRecordLines::Record::Dated: lines.Day() ... }
//   lines.ChecksumMatches();
#include <QDate>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "core/logfile/LogLineReader.h"
#include "core/logfile/LogScrambler.h"

class LogRecordLines {
public:
    // Opens the file and reads its two first lines; false when it cannot be opened.
    bool Open(const QString& path);
    // The count of records the second line announces; nullopt when it is no number.
    std::optional<qint32> Announced() const { return announced_; }
    // The next line unscrambled (empty past the end).
    std::string_view Next();

    enum class Record {
        Dated,    // Text(), Fields(), Date(), Day() and Seconds() hold the record
        Undated,  // its date or time cannot be read
        Cut,      // fewer than four fields: a missing or cut line
    };
    Record NextRecord();
    std::string_view Text() const { return text_; }
    const std::vector<std::string_view>& Fields() const { return fields_; }
    const QDate& Date() const { return date_; }
    qint64 Day() const { return date_.toJulianDay(); }
    int Seconds() const { return seconds_; }

    // Reads the checksum line (which the checksum leaves out) and compares.
    bool ChecksumMatches();
    // True once a read failed (not at the end of the file).
    bool Failed() const { return reader_.Failed(); }

private:
    std::string_view Read(bool count);

    LogLineReader reader_;
    LogScrambler scrambler_;
    std::optional<qint32> announced_;
    std::string_view text_;
    std::vector<std::string_view> fields_;
    QDate date_;
    int seconds_ = 0;
};
