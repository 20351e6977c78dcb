#pragma once
// Parses one slice of a log file's record lines (whole lines, cut anywhere in the file) into the
// table's rows, on its own: unscrambled from the key position where the slice starts, summed for
// the checksum, split and converted. Several slices are parsed at once on several threads; each
// parser has its own converter and text pool.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogRecordLineConverter.h"

class TranslationTable;

// What the parsers of one load share (read only).
struct LogSliceJob {
    LogTable* table = nullptr;  // rows written in place; null when no rows are added
    LogFileKind kind = LogFileKind::Ov4;
    qint64 announced = 0;  // record lines; the line after them is the checksum line
    int level = 0;         // ProtocolLevel of the records from `levelFrom` on (0 before)
    qint64 levelFrom = 0;
    const StopRequest* stop = nullptr;
    qint64 progressStep = 1;
};

class LogSliceParser {
public:
    // Called for every record whose index is a multiple of the progress step, with its date text.
    using Progress = std::function<void(qint64 record, std::string_view dateText)>;

    // `texts` receives the slice's texts (the table's own pool for the first slice).
    LogSliceParser(const LogSliceJob& job, const TranslationTable& logTexts, TextPool& texts);

    // Parses the lines of [begin, end): the first is record `firstRecord`, its first character at
    // the 0-based key position `key`. Stops at the checksum line, at the end or when cancelled.
    void Run(const char* begin, const char* end, qint64 firstRecord, int key,
             const Progress& progress);

    uint32_t Sum() const { return sum_; }  // plain codes of the records parsed
    qint64 RecordsDone() const { return done_; }
    bool Cancelled() const { return cancelled_; }
    // The checksum line, when the slice holds it.
    bool HasChecksumLine() const { return checksumData_ != nullptr; }
    std::string_view ChecksumLine() const { return {checksumData_, checksumSize_}; }
    int ChecksumKey() const { return checksumKey_; }
    const std::string& LastDateText() const { return lastDate_; }

private:
    const LogSliceJob& job_;
    LogRecordLineConverter converter_;
    std::vector<char> line_;
    std::vector<std::string_view> fields_;
    uint32_t sum_ = 0;
    qint64 done_ = 0;
    bool cancelled_ = false;
    const char* checksumData_ = nullptr;
    size_t checksumSize_ = 0;
    int checksumKey_ = 0;
    std::string lastDate_;
};
