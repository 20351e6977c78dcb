/*
 * Builds a record line by appending fifteen fields in fixed order, separated by semicolons; a null
 * value leaves its field empty but keeps the separator, so positions never shift. Numbers, the
 * last date and encoded status texts come from caches that fill as rows are formatted, which is
 * why one instance must not be shared between threads.
 */
#include "core/logfile/RecordLineFormatter.h"

#include <charconv>
#include <cmath>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"

namespace {

// The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out of
// room.
void AppendInt(std::string& out, qint64 value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(res.ptr - buf));
}

}  // namespace

// The status caches are sized once from the text pool and indexed by text id, so ids added to the
// pool later would lie outside them.
RecordLineFormatter::RecordLineFormatter(const LogTable& table)
    : table_(table), statusBytes_(table.Texts().Count()), statusDone_(table.Texts().Count()) {}

QByteArray RecordLineFormatter::Storable(QByteArray bytes) {
    for (char& c : bytes)
        if (uint8_t(c) < 32 || uint8_t(c) > 126) c = '?';
    return bytes;
}

std::string_view RecordLineFormatter::Line(qint64 row) {
    line_.clear();
    Append(line_, row);
    // Drops the CR LF that Append always writes.
    return std::string_view(line_.data(), line_.size() - 2);
}

void RecordLineFormatter::Append(std::string& out, qint64 row) {
    const LogRow& r = table_.Row(row);
    const uint32_t flags = r.timeAndNulls;
    auto number = [&](LogRow::NumberSlot slot) {
        // NaN marks a null number.
        if (!std::isnan(r.numbers[slot])) out += numbers_.Text(r.numbers[slot]);
    };
    auto integer = [&](int32_t value, uint32_t nullFlag) {
        if (!(flags & nullFlag)) AppendInt(out, value);
    };
    integer(r.hiddenEreignis, LogRow::NullEreignisCode);
    out += ';';
    integer(r.hiddenTageszaehler, LogRow::NullTages);
    out += ';';
    if (!(flags & LogRow::NullUhrzeit)) Formats::AppendTime(out, int(flags & LogRow::TimeMask));
    out += ';';
    if (!(flags & LogRow::NullDatum)) {
        if (r.julianDay != lastDay_) {  // consecutive rows mostly share their day
            dayText_.clear();
            Formats::AppendDate(dayText_, QDate::fromJulianDay(r.julianDay));
            lastDay_ = r.julianDay;
        }
        out += dayText_;
    }
    out += ';';
    integer(r.wea, LogRow::NullWEA);
    out += ';';
    integer(r.io, LogRow::NullIO);
    out += ';';
    number(LogRow::Niederschlag);
    out += ';';
    number(LogRow::Windgeschwindigkeit);
    out += ';';
    number(LogRow::Leistung);
    out += ';';
    // Id 0 means no status text; other ids are encoded on first use and then reused.
    if (const uint32_t id = r.statusId) {
        if (!statusDone_[id]) {
            statusBytes_[id] = Storable(AnsiCodec::Encode(table_.Texts().Text(id)));
            statusDone_[id] = true;
        }
        out.append(statusBytes_[id].constData(), size_t(statusBytes_[id].size()));
    }
    out += ';';
    integer(r.hiddenJahreszaehler, LogRow::NullJahres);
    out += ';';
    number(LogRow::Gondelposition);
    out += ';';
    number(LogRow::Rotordrehzahl);
    out += ';';
    number(LogRow::Temperatur);
    out += ';';
    number(LogRow::Luftfeuchte);
    out += "\r\n";
}
