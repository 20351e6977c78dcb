#pragma once
// The record lines of an export, held in one buffer as the database returns them (by date and
// time), put in arrival order within each moment, then turned into table rows in a few pieces at
// once (each piece with converters and a text pool of its own, the pools joined into the table's at
// the end, as the loader does).
//
//   ArchiveLineBatch batch;  batch.Add(line, kind) ...;  batch.Convert(level, texts, table, stop)
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/StopRequest.h"

class LogTable;
class TranslationTable;

class ArchiveLineBatch {
public:
    // The next line; `moment` (day and seconds) never falls below the previous line's.
    void Add(qint64 moment, qint64 arrival, std::string_view line, int kind);
    qsizetype Count() const { return qsizetype(kinds_.size()); }
    // The line at `row` of the result: by moment, then by arrival.
    std::string_view Line(qsizetype row) const;

    // Fills `table` (sized anew) with one row per line, numbered from 1. False when stopped.
    bool Convert(int protocolLevel, const TranslationTable& logTexts, LogTable& table,
                 const StopRequest* stop) const;

private:
    void PutInOrder() const;
    std::string_view Held(size_t index) const;

    std::string text_;
    std::vector<size_t> ends_;
    std::vector<unsigned char> kinds_;
    std::vector<qint64> arrivals_;
    std::vector<qint64> moments_;
    mutable std::vector<uint32_t> order_;  // held index of each row
};
