/*
 * Stores log records as fixed-size rows in chunks, with texts interned in a pool and referred to
 * by id. Append packs a LogRecord into a row, the accessors unpack single fields, and Record
 * rebuilds a whole record from them. Missing values are encoded in three ways: a bit in
 * timeAndNulls, NaN for measured numbers and id 0 for texts. Event texts can be replaced later,
 * row by row or for the whole table from the stored codes.
 */
#include "core/app/LogTable.h"

#include <cmath>
#include <unordered_map>

#include "core/app/EventCatalogue.h"

namespace {

// Null flags in Row::timeAndNulls.
enum : uint32_t {
    // Bits 0 to 16 hold the second of the day: they reach 131071, enough for 86399. Noon with a
    // null IO is 43200 + 524288 = 567488, and masking with TimeMask gives 43200 back.
    NullDatum = 1u << 17,
    NullUhrzeit = 1u << 18,
    NullIO = 1u << 19,
    NullWEA = 1u << 20,
    NullEreignisCode = 1u << 21,
    NullTages = 1u << 22,
    NullJahres = 1u << 23,
    TimeMask = (1u << 17) - 1,
};

// These slots must match the order in which Append fills numbers; a change here without one there
// would swap measurements. Fields that are not stored in numbers get -1.
int NumberSlot(LogField field) {
    switch (field) {
        case LogField::Niederschlag:
            return 0;
        case LogField::Windgeschwindigkeit:
            return 1;
        case LogField::Rotordrehzahl:
            return 2;
        case LogField::Gondelposition:
            return 3;
        case LogField::Leistung:
            return 4;
        case LogField::Temperatur:
            return 5;
        case LogField::Luftfeuchte:
            return 6;
        default:
            return -1;
    }
}

double Store(const std::optional<double>& v) {
    // NaN marks null, so a reading that is itself NaN also comes back as null.
    return v ? *v : std::nan("");
}

}  // namespace

LogTable::LogTable() = default;
LogTable::~LogTable() = default;
LogTable::LogTable(LogTable&&) noexcept = default;
LogTable& LogTable::operator=(LogTable&&) noexcept = default;

// Rows and pool go together, because the ids in the rows mean nothing once the pool is cleared.
void LogTable::Clear() {
    chunks_.clear();
    count_ = 0;
    pool_.Clear();
}

qsizetype LogTable::Append(const LogRecord& r) {
    // A chunk is added once the existing ones are full, without copying earlier rows. Its rows are
    // not zeroed, so the code below stores a value for null fields too.
    if ((count_ >> ChunkBits) >= qsizetype(chunks_.size()))
        chunks_.push_back(std::make_unique_for_overwrite<Row[]>(ChunkSize));
    Row& row = At(count_);
    row.numbers[0] = Store(r.Niederschlag);
    row.numbers[1] = Store(r.Windgeschwindigkeit);
    row.numbers[2] = Store(r.Rotordrehzahl);
    row.numbers[3] = Store(r.Gondelposition);
    row.numbers[4] = Store(r.Leistung);
    row.numbers[5] = Store(r.Temperatur);
    row.numbers[6] = Store(r.Luftfeuchte);
    uint32_t flags = 0;
    row.position = r.Position;
    row.julianDay = r.Datum && r.Datum->isValid() ? int32_t(r.Datum->toJulianDay()) : 0;
    // An invalid date counts as null. The flag decides this on reading; the day 0 stored above is
    // only a filler.
    if (!r.Datum || !r.Datum->isValid()) flags |= NullDatum;
    uint32_t time = 0;
    // Times outside 0 to 86399 become null; stored unchecked, they could spill into the flag bits.
    if (r.Uhrzeit && *r.Uhrzeit >= 0 && *r.Uhrzeit < 86400)
        time = uint32_t(*r.Uhrzeit);
    else
        flags |= NullUhrzeit;
    row.io = r.IO.value_or(0);
    if (!r.IO) flags |= NullIO;
    row.wea = r.WEA.value_or(0);
    if (!r.WEA) flags |= NullWEA;
    row.hiddenEreignis = r.HiddenEreignis.value_or(0);
    if (!r.HiddenEreignis) flags |= NullEreignisCode;
    row.hiddenTageszaehler = r.HiddenTageszaehler.value_or(0);
    if (!r.HiddenTageszaehler) flags |= NullTages;
    row.hiddenJahreszaehler = r.HiddenJahreszaehler.value_or(0);
    if (!r.HiddenJahreszaehler) flags |= NullJahres;
    row.timeAndNulls = time | flags;
    row.statusId = r.StatusWEA ? pool_.Intern(*r.StatusWEA) : 0;
    row.ereignisId = r.Ereignis ? pool_.Intern(*r.Ereignis) : 0;
    return count_++;
}

// Goes through the accessors, so the null rules stay in one place. The counter texts are not
// copied, as Text derives them from the hidden counters.
LogRecord LogTable::Record(qsizetype row) const {
    LogRecord r;
    r.Position = Position(row);
    r.Datum = Datum(row);
    r.Uhrzeit = Uhrzeit(row);
    r.IO = Int(row, LogField::IO);
    r.WEA = Int(row, LogField::WEA);
    r.Niederschlag = Number(row, LogField::Niederschlag);
    r.Windgeschwindigkeit = Number(row, LogField::Windgeschwindigkeit);
    r.Rotordrehzahl = Number(row, LogField::Rotordrehzahl);
    r.Gondelposition = Number(row, LogField::Gondelposition);
    r.Leistung = Number(row, LogField::Leistung);
    r.StatusWEA = Text(row, LogField::StatusWEA);
    r.Ereignis = Text(row, LogField::Ereignis);
    r.HiddenEreignis = Int(row, LogField::HiddenEreignis);
    r.HiddenTageszaehler = Int(row, LogField::HiddenTageszaehler);
    r.HiddenJahreszaehler = Int(row, LogField::HiddenJahreszaehler);
    r.Temperatur = Number(row, LogField::Temperatur);
    r.Luftfeuchte = Number(row, LogField::Luftfeuchte);
    return r;
}

std::optional<QDate> LogTable::Datum(qsizetype row) const {
    const Row& r = At(row);
    if (r.timeAndNulls & NullDatum) return std::nullopt;
    return QDate::fromJulianDay(r.julianDay);
}

std::optional<qint64> LogTable::DatumJulianDay(qsizetype row) const {
    const Row& r = At(row);
    if (r.timeAndNulls & NullDatum) return std::nullopt;
    return r.julianDay;
}

std::optional<int> LogTable::Uhrzeit(qsizetype row) const {
    const Row& r = At(row);
    if (r.timeAndNulls & NullUhrzeit) return std::nullopt;
    return int(r.timeAndNulls & TimeMask);
}

std::optional<int> LogTable::Int(qsizetype row, LogField field) const {
    const Row& r = At(row);
    switch (field) {
        // Position has no null flag, so it is present in each row.
        case LogField::Position:
            return r.position;
        case LogField::IO:
            return (r.timeAndNulls & NullIO) ? std::nullopt : std::optional(r.io);
        case LogField::WEA:
            return (r.timeAndNulls & NullWEA) ? std::nullopt : std::optional(r.wea);
        case LogField::HiddenEreignis:
            return (r.timeAndNulls & NullEreignisCode) ? std::nullopt
                                                       : std::optional(r.hiddenEreignis);
        case LogField::HiddenTageszaehler:
            return (r.timeAndNulls & NullTages) ? std::nullopt
                                                : std::optional(r.hiddenTageszaehler);
        case LogField::HiddenJahreszaehler:
            return (r.timeAndNulls & NullJahres) ? std::nullopt
                                                 : std::optional(r.hiddenJahreszaehler);
        default:
            return std::nullopt;
    }
}

std::optional<double> LogTable::Number(qsizetype row, LogField field) const {
    int slot = NumberSlot(field);
    if (slot < 0) return std::nullopt;
    double v = At(row).numbers[slot];
    if (std::isnan(v)) return std::nullopt;
    return v;
}

// Returns 0 both for a null text and for fields without a pool entry, so the counters need their
// separate tests in IsNull.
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
            if (id == 0) return std::nullopt;
            return pool_.Text(id);
        }
        case LogField::Tageszaehler: {
            // Counter texts are not stored but formatted from the hidden number on each call.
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
            if (field == LogField::Tageszaehler) return IsNull(row, LogField::HiddenTageszaehler);
            if (field == LogField::Jahreszaehler) return IsNull(row, LogField::HiddenJahreszaehler);
            return TextId(row, field) == 0;
    }
    return true;
}

// Changes the text only; hiddenEreignis stays, so a later RewriteEventTexts replaces this text
// again.
void LogTable::SetEreignis(qsizetype row, const std::optional<QString>& text) {
    At(row).ereignisId = text ? pool_.Intern(*text) : 0;
}

void LogTable::RewriteEventTexts(const std::function<QString(int)>& textOf,
                                 const QString& nullText) {
    // Remembers the id per code, so textOf runs once for each distinct code: 1000 rows with codes
    // 3 and 5 make two calls.
    std::unordered_map<int, uint32_t> idOfCode;
    uint32_t nullId = pool_.Intern(nullText);
    for (qsizetype i = 0; i < count_; ++i) {
        Row& r = At(i);
        // Without a code there is nothing to look up; the row gets nullText even if it had a text
        // of its own.
        if (r.timeAndNulls & NullEreignisCode) {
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
    // Counts whole chunks, so unused rows at the end of the last one are included; the list of
    // chunk pointers is not.
    return chunks_.size() * ChunkSize * sizeof(Row) + pool_.MemoryBytes();
}
