/*
 * Passes the lines of a log file in order through one reader and one scrambler, whose key position
 * and sum run on from line to line. No line may therefore be left out, and ChecksumMatches belongs
 * after the last record.
 */
#include "core/logfile/LogRecordLines.h"

#include "core/app/Formats.h"
#include "core/logfile/LogFileFormat.h"

bool LogRecordLines::Open(const QString& path) {
    if (!reader_.Open(path)) return false;
    // The text is not used, but its characters move the key and count in the checksum.
    Read(true);
    announced_ = Formats::ParseInt32(Read(true));
    return true;
}

std::string_view LogRecordLines::Read(bool count) {
    char* line = nullptr;
    size_t size = 0;
    if (!reader_.Next(line, size)) return {};
    scrambler_.Unscramble(line, size, count);
    return std::string_view(line, size);
}

std::string_view LogRecordLines::Next() {
    return Read(true);
}

LogRecordLines::Record LogRecordLines::NextRecord() {
    text_ = Read(true);
    LogFileFormat::SplitFields(text_, fields_);
    if (fields_.size() < 4) return Record::Cut;
    const auto date = Formats::ParseDate(fields_[3]);
    const auto time = Formats::ParseTime(fields_[2]);
    if (!date || !time) return Record::Undated;
    date_ = *date;
    seconds_ = *time;
    return Record::Dated;
}

bool LogRecordLines::ChecksumMatches() {
    const auto checksum = Formats::ParseInt32(Read(false));
    return checksum && *checksum == scrambler_.Checksum();
}
