#pragma once
// MemData: the in-memory event log. Append-only, rows keep their order. Rows are stored
// compactly (LogRow, 96 bytes) in fixed-size chunks so that a million rows neither over-allocate
// nor copy on growth; the texts of StatusWEA and Ereignis are pooled. A loader that knows the
// row count sizes the table once and writes the rows in place, from several threads at once.
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/log/LogField.h"
#include "core/log/LogRecord.h"
#include "core/log/LogRow.h"
#include "core/log/TextPool.h"

class LogTable {
public:
    LogTable();
    ~LogTable();
    LogTable(LogTable&&) noexcept;
    LogTable& operator=(LogTable&&) noexcept;
    LogTable(const LogTable&) = delete;
    LogTable& operator=(const LogTable&) = delete;

    void Clear();
    qsizetype RowCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // Appends a row at the end and returns its index.
    qsizetype Append(const LogRecord& record);
    LogRecord Record(qsizetype row) const;

    // The stored row, for the hot loops of the writers; its texts are ids of Texts().
    const LogRow& Row(qsizetype row) const { return At(row); }
    // Typed access without building a LogRecord (grid, statistics, writers).
    int Position(qsizetype row) const { return At(row).position; }
    std::optional<QDate> Datum(qsizetype row) const;
    std::optional<qint64> DatumJulianDay(qsizetype row) const;
    std::optional<int> Uhrzeit(qsizetype row) const;
    // Integer fields: Position, IO, WEA, HiddenEreignis, HiddenTageszaehler, HiddenJahreszaehler.
    std::optional<int> Int(qsizetype row, LogField field) const;
    // Number fields: Niederschlag ... Leistung, Temperatur, Luftfeuchte.
    std::optional<double> Number(qsizetype row, LogField field) const;
    // Text fields: StatusWEA, Ereignis (pooled) and the two counter texts (formatted).
    std::optional<QString> Text(qsizetype row, LogField field) const;
    // Pool id of StatusWEA or Ereignis (0 = Null) and the pool behind it.
    uint32_t TextId(qsizetype row, LogField field) const;
    const TextPool& Texts() const { return pool_; }
    bool IsNull(qsizetype row, LogField field) const;

    // The only change to existing rows: the event text, rewritten by a language switch.
    void SetEreignis(qsizetype row, const std::optional<QString>& text);
    // Rewrites Ereignis of every row from HiddenEreignis; textOf is asked once per distinct code.
    // Rows with a Null code get nullText.
    void RewriteEventTexts(const std::function<QString(int code)>& textOf, const QString& nullText);

    // Bytes held by the rows and the pool.
    size_t MemoryBytes() const;

    // Filling in place: Clear, then room for exactly `count` rows, which count as present and
    // must each be written through FillRow (distinct rows may be written from different threads
    // at once). Texts go through FillTexts. The last rows can be dropped with Truncate.
    void ResizeForFill(qsizetype count);
    LogRow& FillRow(qsizetype row) { return At(row); }
    TextPool& FillTexts() { return pool_; }
    // Keeps the first `count` rows.
    void Truncate(qsizetype count);

private:
    struct FreeChunk {
        void operator()(LogRow* rows) const;
    };
    using Chunk = std::unique_ptr<LogRow[], FreeChunk>;
    static constexpr int ChunkBits = 16;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;

    // Room for `rows` rows; `large` for a chunk that will likely be filled.
    static Chunk NewChunk(qsizetype rows, bool large);
    const LogRow& At(qsizetype row) const {
        return chunks_[size_t(row >> ChunkBits)][row & (ChunkSize - 1)];
    }
    LogRow& At(qsizetype row) { return chunks_[size_t(row >> ChunkBits)][row & (ChunkSize - 1)]; }

    std::vector<Chunk> chunks_;  // all ChunkSize rows but the last, which may be shorter
    qsizetype count_ = 0;
    qsizetype capacity_ = 0;
    TextPool pool_;
};
