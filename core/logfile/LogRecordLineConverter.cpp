/*
 * Converts the text fields of a record line into typed row values and pooled text ids. ConvertRow
 * parses the fields into the row while gathering null flags and one success flag. If a value
 * fails, the row becomes the error row; otherwise the turbine state and the event code are turned
 * into ids through caches, which spare decoding a repeated text. Numbers, times and dates in their
 * usual form are parsed by hand, other forms by the Formats parsers. Convert takes the same path
 * and then turns the row into a LogRecord.
 */
#include "core/logfile/LogRecordLineConverter.h"

#include <cmath>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"

namespace {

// A field the line lacks reads as empty, which the Take functions store as Null.
std::string_view Field(const std::vector<std::string_view>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
}

// The common forms ("-12", "12,75": at most 15 digits) directly: the digits make an exact
// integer and one division by an exact power of ten rounds correctly, so the value is the same
// as the full parser's. Anything else goes to the full parser.
// The value goes straight to `out` and the answer does not wait for the division.
bool ParseNumberFast(std::string_view t, double& out) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "-12,75" gives negative, mantissa 1275, whole 2 and fraction 2, so 1275 / 100 = 12.75 and
    // then -12.75.
    const char* p = t.data();
    const char* end = p + t.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* digits = p;
    int64_t mantissa = 0;
    while (p != end && unsigned(*p - '0') < 10) mantissa = mantissa * 10 + (*p++ - '0');
    const auto whole = int(p - digits);
    int fraction = 0;
    bool fast = true;
    if (p != end && *p == ',') {
        const char* first = ++p;
        while (p != end && unsigned(*p - '0') < 10) mantissa = mantissa * 10 + (*p++ - '0');
        fraction = int(p - first);
        fast = fraction > 0;
    }
    // Also sent to the full parser: a comma without digits after it, a character left over, and a
    // text without any digit. `out` stays unchanged when that parser fails as well.
    if (!fast || p != end || whole + fraction == 0 || whole + fraction > 15) {
        const auto value = Formats::ParseNumber(t);
        if (value) out = *value;
        return value.has_value();
    }
    const double value = double(mantissa) / Powers[fraction];
    out = negative ? -value : value;
    return true;
}

std::optional<int> ParseIntFast(std::string_view t) {
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    // Nine digits at most, 999999999, cannot overflow an int. An empty text or a lone "-" has no
    // digits and goes to the full parser.
    if (t.size() == i || t.size() - i > 9) return Formats::ParseInt32(t);
    int value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9') return Formats::ParseInt32(t);
        value = value * 10 + (c - '0');
    }
    return t[0] == '-' ? -value : value;
}

// Parses into the row's storage: Null as NaN or as a flag; false when the text does not convert.
bool TakeNumber(std::string_view text, double& out) {
    if (text.empty()) {
        out = std::nan("");
        return true;
    }
    return ParseNumberFast(text, out);
}

bool TakeInt(std::string_view text, int32_t& out, uint32_t& nulls, uint32_t nullFlag) {
    if (text.empty()) {
        // A Null is stored as 0, and only the flag tells it from a real 0.
        out = 0;
        nulls |= nullFlag;
        return true;
    }
    const auto value = ParseIntFast(text);
    if (!value) return false;
    out = *value;
    return true;
}

// A counter in minutes (.ov2) or seconds.
bool TakeCounter(std::string_view text, bool minutes, int32_t& out, uint32_t& nulls,
                 uint32_t nullFlag) {
    if (!TakeInt(text, out, nulls, nullFlag)) return false;
    if (minutes && !(nulls & nullFlag)) {
        // Multiplied in 64 bits so that the range check sees the true value: 35791394 minutes
        // still fit, 35791395 give 2147483700 seconds and are refused.
        const qint64 seconds = qint64(out) * 60;
        if (seconds > INT32_MAX || seconds < INT32_MIN) return false;
        out = int32_t(seconds);
    }
    return true;
}

// The caller must have checked that `n` characters are there.
bool Digits(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

int Two(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Seconds of the day; "hh:mm:ss" directly, any other form through the full parser.
bool TakeTime(std::string_view t, uint32_t& seconds, uint32_t& nulls) {
    if (t.empty()) {
        seconds = 0;
        nulls |= LogRow::NullUhrzeit;
        return true;
    }
    const char* p = t.data();
    if (t.size() == 8 && p[2] == ':' && p[5] == ':' && Digits(p, 2) && Digits(p + 3, 2) &&
        Digits(p + 6, 2)) {
        const int h = Two(p), m = Two(p + 3), s = Two(p + 6);
        // A time of the right shape but out of range is refused here and not offered to the full
        // parser.
        if (h > 23 || m > 59 || s > 59) return false;
        seconds = uint32_t(h * 3600 + m * 60 + s);
        return true;
    }
    const auto value = Formats::ParseTime(t);
    if (!value) return false;
    seconds = uint32_t(*value);
    return true;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The Julian day of a Gregorian date, as QDate counts it.
int32_t JulianDay(int y, int m, int d) {
    // Counts the year from March, so that the leap day comes last; January and February become
    // months 10 and 11 of the year before. For 01.01.2000: a = 1, yy = 6799, mm = 10, and the
    // result is 2451545.
    const int a = (14 - m) / 12;
    const int64_t yy = int64_t(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    return int32_t(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

// "dd.mm.yyyy" directly, any other form through the full parser.
bool TakeDate(std::string_view t, int32_t& julianDay, uint32_t& nulls) {
    if (t.empty()) {
        julianDay = 0;
        nulls |= LogRow::NullDatum;
        return true;
    }
    const char* p = t.data();
    if (t.size() == 10 && p[2] == '.' && p[5] == '.' && Digits(p, 2) && Digits(p + 3, 2) &&
        Digits(p + 6, 4)) {
        static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int d = Two(p), m = Two(p + 3), y = Two(p + 6) * 100 + Two(p + 8);
        if (y == 0 || m < 1 || m > 12 || d < 1) return false;
        // 29.02.2000 passes with 28 + 1 days, 29.02.1900 does not.
        if (d > Days[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0)) return false;
        julianDay = JulianDay(y, m, d);
        return true;
    }
    const auto date = Formats::ParseDate(t);
    if (!date) return false;
    julianDay = int32_t(date->toJulianDay());
    return true;
}

int ShortCodeIndex(std::string_view code) {
    if (code.empty() || code.size() > 3) return -1;
    int value = 0;
    for (char c : code) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    // Keeps codes of different length apart, since the text is looked up by the code as written:
    // "7" gives 7, "07" gives 17, "007" gives 117. The highest, "999", gives 1109, the last slot
    // of shortCodeIds_.
    static constexpr int offset[] = {0, 0, 10, 110};
    return offset[code.size()] + value;
}

// Bounded for odd files: a map of texts seen is dropped once it holds this many.
constexpr size_t MapLimit = 4096;

}  // namespace

LogRecordLineConverter::LogRecordLineConverter(const TranslationTable& logTexts, LogFileKind kind,
                                               TextPool* texts)
    : logTexts_(logTexts), kind_(kind), texts_(texts ? *texts : ownTexts_) {
    errorText_ = QStringLiteral("  ") + logTexts_.Lookup(QStringLiteral("strEreignis_0"));
}

uint32_t LogRecordLineConverter::EventTextId(std::string_view code) {
    auto make = [this](std::string_view c) {
        const QString written = AnsiCodec::Decode(QByteArrayView(c.data(), qsizetype(c.size())));
        const QString text = logTexts_.Lookup(QStringLiteral("strEreignis_") + written);
        // A code without a translation is shown as it was written.
        return texts_.Intern(QStringLiteral("  ") + (text.isEmpty() ? written : text));
    };
    const int index = ShortCodeIndex(code);
    if (index >= 0) {
        uint32_t& id = shortCodeIds_[size_t(index)];
        // 0 marks a slot whose code has not been looked up yet.
        if (id == 0) id = make(code);
        return id;
    }
    auto it = otherCodeIds_.find(code);
    if (it == otherCodeIds_.end()) {
        // Clearing only costs new lookups, because ids already given to rows refer to the pool and
        // not to this map.
        if (otherCodeIds_.size() > MapLimit) otherCodeIds_.clear();
        it = otherCodeIds_.emplace(std::string(code), make(code)).first;
    }
    return it->second;
}

uint32_t LogRecordLineConverter::StatusTextId(std::string_view status) {
    if (lastStatusId_ != 0 && status == lastStatus_) return lastStatusId_;
    auto it = statusIds_.find(status);
    if (it == statusIds_.end()) {
        if (statusIds_.size() > MapLimit) statusIds_.clear();
        const QString text =
            AnsiCodec::Decode(QByteArrayView(status.data(), qsizetype(status.size())));
        it = statusIds_.emplace(std::string(status), texts_.Intern(text)).first;
    }
    lastStatus_.assign(status);
    lastStatusId_ = it->second;
    return lastStatusId_;
}

bool LogRecordLineConverter::ConvertRow(const std::vector<std::string_view>& fields,
                                        int protocolLevel, int position, LogRow& r) {
    using LogFileFormat::RecordFieldCount;
    // Surplus fields are ";" that the turbine state held: fields 9 .. 9+extra form the state.
    const size_t extra =
        fields.size() > size_t(RecordFieldCount) ? fields.size() - RecordFieldCount : 0;
    // With 17 fields `extra` is 2: fields 9 to 11 form the state and at(10) reads field 12.
    auto at = [&](size_t index) { return Field(fields, index < 10 ? index : index + extra); };

    const bool ov2 = kind_ == LogFileKind::Ov2;
    uint32_t nulls = 0;
    uint32_t time = 0;
    r.position = position;
    const std::string_view code = at(0);
    // A failure does not stop the parsing; the half-filled row is replaced by the error row below.
    bool ok = true;
    if (code.empty()) {
        // An empty code counts as event 0, not as Null, so no flag is set.
        r.hiddenEreignis = 0;
    } else {
        ok &= TakeInt(code, r.hiddenEreignis, nulls, LogRow::NullEreignisCode);
    }
    ok &= TakeCounter(at(1), ov2, r.hiddenTageszaehler, nulls, LogRow::NullTages);
    ok &= TakeTime(at(2), time, nulls);
    ok &= TakeDate(at(3), r.julianDay, nulls);
    ok &= TakeInt(at(4), r.wea, nulls, LogRow::NullWEA);
    ok &= TakeInt(at(5), r.io, nulls, LogRow::NullIO);
    ok &= TakeNumber(at(6), r.numbers[LogRow::Niederschlag]);
    ok &= TakeNumber(at(7), r.numbers[LogRow::Windgeschwindigkeit]);
    ok &= TakeNumber(at(8), r.numbers[LogRow::Leistung]);
    ok &= TakeCounter(at(10), ov2, r.hiddenJahreszaehler, nulls, LogRow::NullJahres);
    double* numbers = r.numbers;
    // Set beforehand, because .ov2 files and lower protocol levels do not fill all four.
    numbers[LogRow::Gondelposition] = numbers[LogRow::Rotordrehzahl] = numbers[LogRow::Temperatur] =
        numbers[LogRow::Luftfeuchte] = std::nan("");
    if (!ov2) {
        ok &= TakeNumber(at(11), numbers[LogRow::Gondelposition]);
        ok &= TakeNumber(at(12), numbers[LogRow::Rotordrehzahl]);
        if (protocolLevel > 1) ok &= TakeNumber(at(13), numbers[LogRow::Temperatur]);
        if (protocolLevel > 3) ok &= TakeNumber(at(14), numbers[LogRow::Luftfeuchte]);
    }
    // Checked before any text is interned, so a failed line adds nothing but the error text to the
    // pool.
    if (!ok) {
        MakeErrorRow(position, r);
        return false;
    }
    // Time and null flags share one word, so they are gathered apart and joined here.
    r.timeAndNulls = time | nulls;
    r.statusId = 0;
    if (extra == 0) {
        if (!at(9).empty()) r.statusId = StatusTextId(at(9));
    } else {
        joined_.clear();
        // Puts back the ";" at which the state was split: fields "a" and "b" become "a;b".
        for (size_t i = 9; i <= 9 + extra; ++i) {
            if (i > 9) joined_ += ';';
            joined_.append(fields[i]);
        }
        r.statusId = StatusTextId(joined_);
    }
    r.ereignisId = EventTextId(code);
    return true;
}

bool LogRecordLineConverter::Convert(const std::vector<std::string_view>& fields, int protocolLevel,
                                     int position, LogRecord& record) {
    LogRow row;
    const bool ok = ConvertRow(fields, protocolLevel, position, row);
    record = row.ToRecord(texts_);
    return ok;
}

void LogRecordLineConverter::MakeErrorRow(int position, LogRow& r) {
    // Interned at the first error row, so a file without errors leaves this text out of the pool.
    if (errorTextId_ == 0) errorTextId_ = texts_.Intern(errorText_);
    r.SetNull(position);
    // The error row carries event code 0 as a real value, so the Null flag that SetNull leaves on
    // it must go.
    r.timeAndNulls &= ~uint32_t(LogRow::NullEreignisCode);
    r.hiddenEreignis = 0;
    r.ereignisId = errorTextId_;
}

// Sets the text directly and needs no pool id, which lets it be const.
void LogRecordLineConverter::MakeErrorRecord(int position, LogRecord& r) const {
    r = LogRecord();
    r.Position = position;
    r.Ereignis = errorText_;
    r.HiddenEreignis = 0;
}
