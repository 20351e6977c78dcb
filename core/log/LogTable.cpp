/*
 * Keeps log rows in chunks of 65536, so growing adds a chunk and leaves the full ones where they
 * are. A row index splits into a chunk number (index >> 16) and a slot (the low 16 bits). Rows
 * arrive through Append or are written in place after ResizeForFill; the getters then turn Null
 * flags, NaN and text id 0 into nullopt. Text ids mean something only together with pool_, so rows
 * and pool are cleared together.
 */
#include "core/log/LogTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/files/MemoryPages.h"
#include "core/log/EventCatalogue.h"

void LogTable::FreeChunk::operator()(LogRow* rows) const {
    MemoryPages::Free(rows);
}

// The rows come as raw memory from MemoryPages and no constructor runs on them here, so a slot
// holds a valid row only after it has been written; FreeChunk hands the memory back the same way.
LogTable::Chunk LogTable::NewChunk(qsizetype rows, bool large) {
    return Chunk(static_cast<LogRow*>(MemoryPages::Allocate(size_t(rows) * sizeof(LogRow), large)));
}

LogTable::LogTable() = default;
LogTable::~LogTable() = default;
LogTable::LogTable(LogTable&&) noexcept = default;
LogTable& LogTable::operator=(LogTable&&) noexcept = default;

void LogTable::Clear() {
    chunks_.clear();
    count_ = capacity_ = 0;
    pool_.Clear();
}

void LogTable::ResizeForFill(qsizetype count) {
    Clear();
    // For 70000 rows this makes one chunk of 65536 and a short one of 4464.
    for (qsizetype at = 0; at < count; at += ChunkSize)
        chunks_.push_back(NewChunk(std::min(ChunkSize, count - at), true));
    count_ = capacity_ = count;
}

void LogTable::Truncate(qsizetype count) {
    // Chunks and capacity_ stay, so a later Append reuses the freed slots; a larger count changes
    // nothing and a negative one empties the table.
    if (count < count_) count_ = std::max<qsizetype>(count, 0);
}

qsizetype LogTable::Append(const LogRecord& r) {
    if (count_ == capacity_) {
        const size_t chunk = size_t(count_ >> ChunkBits);
        // With 70000 rows in a table sized for exactly that, chunk is 1 and inLast 4464; with
        // 65536 rows inLast is 0 and a new chunk is due.
        const qsizetype inLast = count_ & (ChunkSize - 1);
        Chunk grown = NewChunk(ChunkSize, chunk > 0);
        if (inLast > 0) {
            // A table sized for a fill ends in a short chunk: it becomes a full one.
            std::memcpy(static_cast<void*>(grown.get()), chunks_[chunk].get(),
                        size_t(inLast) * sizeof(LogRow));
            chunks_[chunk] = std::move(grown);
        } else {
            chunks_.push_back(std::move(grown));
        }
        capacity_ = qsizetype(chunks_.size()) * ChunkSize;
    }
    // Status before event text: ids follow the order in which texts first appear.
    const uint32_t statusId = r.StatusWEA ? pool_.Intern(*r.StatusWEA) : 0;
    const uint32_t ereignisId = r.Ereignis ? pool_.Intern(*r.Ereignis) : 0;
    At(count_).Assign(r, statusId, ereignisId);
    return count_++;
}

LogRecord LogTable::Record(qsizetype row) const {
    return At(row).ToRecord(pool_);
}

std::optional<QDate> LogTable::Datum(qsizetype row) const {
    const auto day = At(row).DatumJulianDay();
    if (!day) return std::nullopt;
    return QDate::fromJulianDay(*day);
}

std::optional<qint64> LogTable::DatumJulianDay(qsizetype row) const {
    return At(row).DatumJulianDay();
}

std::optional<int> LogTable::Uhrzeit(qsizetype row) const {
    return At(row).Uhrzeit();
}

std::optional<int> LogTable::Int(qsizetype row, LogField field) const {
    return At(row).Int(field);
}

std::optional<double> LogTable::Number(qsizetype row, LogField field) const {
    return At(row).Number(field);
}

uint32_t LogTable::TextId(qsizetype row, LogField field) const {
    if (field == LogField::StatusWEA) return At(row).statusId;
    if (field == LogField::Ereignis) return At(row).ereignisId;
    return 0;
}

std::optional<QString> LogTable::Text(qsizetype row, LogField field) const {
    switch (field) {
        case LogField::StatusWEA:
        case LogField::Ereignis: {
            uint32_t id = TextId(row, field);
            // An empty text that was interned has an id of its own, so only a Null ends here.
            if (id == 0) return std::nullopt;
            return pool_.Text(id);
        }
        case LogField::Tageszaehler: {
            auto v = Int(row, LogField::HiddenTageszaehler);
            if (!v) return std::nullopt;
            return FormatCounter(*v);
        }
        case LogField::Jahreszaehler: {
            auto v = Int(row, LogField::HiddenJahreszaehler);
            if (!v) return std::nullopt;
            return FormatCounter(*v);
        }
        default:
            return std::nullopt;
    }
}

bool LogTable::IsNull(qsizetype row, LogField field) const {
    switch (LogFieldKindOf(field)) {
        case LogFieldKind::Date:
            return !DatumJulianDay(row).has_value();
        case LogFieldKind::Time:
            return !Uhrzeit(row).has_value();
        case LogFieldKind::Number:
            return !Number(row, field).has_value();
        case LogFieldKind::Integer:
            return !Int(row, field).has_value();
        case LogFieldKind::Text:
            // The counter texts are not stored; they are Null exactly when the number they are
            // formatted from is.
            if (field == LogField::Tageszaehler) return IsNull(row, LogField::HiddenTageszaehler);
            if (field == LogField::Jahreszaehler) return IsNull(row, LogField::HiddenJahreszaehler);
            return TextId(row, field) == 0;
    }
    return true;
}

void LogTable::SetEreignis(qsizetype row, const std::optional<QString>& text) {
    At(row).ereignisId = text ? pool_.Intern(*text) : 0;
}

void LogTable::RewriteEventTexts(const std::function<QString(int)>& textOf,
                                 const QString& nullText) {
    std::unordered_map<int, uint32_t> idOfCode;
    // The pool only grows here: the old event texts keep their ids, even when no row refers to
    // them any longer.
    uint32_t nullId = pool_.Intern(nullText);
    for (qsizetype i = 0; i < count_; ++i) {
        LogRow& r = At(i);
        if (r.timeAndNulls & LogRow::NullEreignisCode) {
            r.ereignisId = nullId;
            continue;
        }
        auto it = idOfCode.find(r.hiddenEreignis);
        if (it == idOfCode.end())
            it = idOfCode.emplace(r.hiddenEreignis, pool_.Intern(textOf(r.hiddenEreignis))).first;
        r.ereignisId = it->second;
    }
}

size_t LogTable::MemoryBytes() const {
    // Counted by capacity, so rows dropped by Truncate still weigh in.
    return size_t(capacity_) * sizeof(LogRow) + pool_.MemoryBytes();
}
