#pragma once
// The plain record line of a table row as an .ov4 file holds it (the writer and the archive
// use it). One formatter per thread: its caches are its own.
#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/LogTable.h"
#include "core/logfile/NumberTextCache.h"

class RecordLineFormatter {
public:
    explicit RecordLineFormatter(const LogTable& table);

    // Appends the line of `row` followed by CR LF.
    void Append(std::string& out, qint64 row);
    // The line of `row` without line end; valid until the next call.
    std::string_view Line(qint64 row);

    // Only codes 32 to 126 survive the scramble; any other character (after the location's
    // escapes) would load back as a different one and break the checksum, a control character
    // could even scramble into a line end. They are written as "?".
    static QByteArray Storable(QByteArray bytes);

private:
    const LogTable& table_;
    NumberTextCache numbers_;
    std::vector<QByteArray> statusBytes_;  // turbine states encoded once per pooled text
    std::vector<bool> statusDone_;
    int64_t lastDay_ = INT64_MIN;
    std::string dayText_;
    std::string line_;
};
