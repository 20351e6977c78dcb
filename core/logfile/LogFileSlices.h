#pragma once
// The record lines of a log file cut into slices at line starts and parsed at once, one thread
// per slice, each with its own parser and text pool; afterwards their counts, sums and texts are
// joined in file order.
#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogSliceParser.h"

class LogTable;
class TextPool;
class TranslationTable;

class LogFileSlices {
public:
    // The record lines: [begin, end), the first character at the 0-based key position `key`.
    struct Body {
        const char* begin;
        const char* end;
        int key;
    };
    // Rows parsed so far (all slices together) and the date text of the slice at work.
    using Report = std::function<void(qint64 rowsDone, std::string_view dateText)>;

    // Cuts `body` into `count` slices (0 chooses by the cores and the size) and gives each its
    // parser; with `job.table` the first slice writes into the table's own pool. May throw
    // std::bad_alloc.
    LogFileSlices(const Body& body, int count, const LogSliceJob& job,
                  const TranslationTable& logTexts, TextPool* tablePool);

    // Parses every slice; one slice on the calling thread, several on threads of their own while
    // the calling thread reports. An empty `report` reports nothing. May throw std::bad_alloc.
    void Parse(const Report& report);

    bool Stopped() const;
    qint64 RecordsDone() const;
    uint32_t Sum() const;  // plain codes of all records parsed
    // The slice that holds the checksum line; null when none does.
    const LogSliceParser* ChecksumSlice() const;
    std::string LastDateText() const;  // of the last record parsed
    // The texts of the later slices join the table's pool in file order, and their rows take
    // the pooled ids.
    void JoinTexts(LogTable& table);

private:
    struct Slice {
        const char* begin = nullptr;
        const char* end = nullptr;
        qint64 firstRecord = 0;
        int key = 0;
        LogFileLines::Count count;  // counted for the slices that follow it
        std::unique_ptr<TextPool> texts;
        std::unique_ptr<LogSliceParser> parser;
        // Progress, written by the slice's thread and read by the calling thread.
        std::atomic<qint64> done{0};
        std::atomic<bool> finished{false};
        std::mutex dateMutex;
        std::string dateText;
    };

    void ParseOne(const Report& report);
    void ParseEach(const Report& report);
    // Counts the slice before `k` and waits for the others, so that slice `k` knows its first
    // record and key position.
    void Place(int k, std::latch& counted);
    void ReportProgress(const Report& report, qint64& reported);

    Body body_;
    std::vector<Slice> slices_;
};
