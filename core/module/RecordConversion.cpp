/*
 * Turns received fields into a LogRecord, taking TCP fields by position and serial fields by
 * letter. Both converters save Position, reset the record and chain the Read helpers with &&, so
 * the first unreadable field stops the work and MakeErrorRow replaces whatever was filled in. For
 * most fields an empty text is no error and leaves the value unset. Event and status texts come
 * from the caller's EventTextCache, which changes as it is used, so conversions sharing one cache
 * must not run at the same time.
 */
#include "core/module/RecordConversion.h"

#include <optional>
#include <string_view>

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/log/SixDigitFields.h"

// Built once, because MakeErrorRow only has a const cache. An empty lookup leaves just the two
// blanks: the fallback to the code is in Text() only.
EventTextCache::EventTextCache(const TranslationTable& logTexts) : texts_(logTexts) {
    errorText_ = QStringLiteral("  ") + texts_.Lookup(QStringLiteral("strEreignis_0"));
}

// The reference may point into cache_, where a later insert can move the entries, so copy the text
// before the next call, as ReadEvent does.
const QString& EventTextCache::Text(QByteArrayView received) {
    // Fast path: 1 to 3 digits without a leading zero.
    if (!received.isEmpty() && received.size() <= 3 &&
        (received[0] != '0' || received.size() == 1)) {
        // "007" must not come this way: the table is asked for the code as received, and slot 7
        // would ask for "strEreignis_7" instead of "strEreignis_007".
        int code = 0;
        bool digits = true;
        // A non-digit spoils code, but digits is then false and code is not used. Three digits
        // give at most 999, the last index of byCode_.
        for (char c : received) {
            digits = digits && c >= '0' && c <= '9';
            code = code * 10 + (c - '0');
        }
        if (digits) {
            QString& text = byCode_[code];
            // Null marks a slot not yet filled. A stored text starts with two blanks and so cannot
            // be null, even when the lookup found nothing.
            if (text.isNull()) {
                const QString codeText = QString::number(code);
                const QString found = texts_.Lookup(QStringLiteral("strEreignis_") + codeText);
                text = QStringLiteral("  ") + (found.isEmpty() ? codeText : found);
            }
            return text;
        }
    }
    // The key owns a copy of the bytes, so the cached entry does not depend on the buffer behind
    // the view.
    const QByteArray key = received.toByteArray();
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return *it;
    const QString code = QString::fromLatin1(key);
    const QString text = texts_.Lookup(QStringLiteral("strEreignis_") + code);
    return *cache_.insert(key, QStringLiteral("  ") + (text.isEmpty() ? code : text));
}

// Keeps the first 16 distinct states and drops none. The search is linear, which is cheap at this
// size. Copy the result before the next call, since a growing vector moves its texts.
const QString& EventTextCache::StatusText(QByteArrayView received) {
    for (const auto& [bytes, text] : statusCache_)
        if (QByteArrayView(bytes) == received) return text;
    if (statusCache_.size() < 16) {
        statusCache_.emplace_back(received.toByteArray(), QString::fromLatin1(received));
        return statusCache_.back().second;
    }
    // From the 17th state on, the text is rebuilt on each call in one shared string, which the
    // next such call overwrites.
    statusScratch_ = QString::fromLatin1(received);
    return statusScratch_;
}

namespace {

std::string_view View(QByteArrayView bytes) {
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

// Characters from..from+count-1 (1-based), clipped to the field.
QByteArrayView Copy(QByteArrayView s, qsizetype from, qsizetype count) {
    // The clipping keeps sliced() within its bounds. In a field of five characters, from 5 and
    // count 2 give start 4 and one character; from 7 gives start 6 and an empty view.
    const qsizetype start = from - 1;
    if (start >= s.size()) return {};
    return s.sliced(start, std::min(count, s.size() - start));
}

// Also true for an empty field, so ReadNumber and ReadDecimals deal with that case before they get
// here.
bool AllDigits(QByteArrayView s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits with implied decimals: the comma goes before the last `decimals` digits, with
// zeros in front of short fields. Anything but digits cannot be read.
std::optional<double> ImpliedDecimals(QByteArrayView field, int decimals) {
    // The limit protects buf: 40 digits and the comma fit into its 48 bytes.
    if (!AllDigits(field) || field.size() > 40) return std::nullopt;
    // Fifteen digits stay below 2^53, so the integer is exact as a double and only the division
    // rounds. "123" with one decimal gives 12.3, "5" with two gives 0.05.
    if (field.size() <= 15) {
        // Exact integer divided by 10 or 100: the same double as reading the text with its comma.
        qint64 digits = 0;
        for (char c : field) digits = digits * 10 + (c - '0');
        return double(digits) / (decimals == 1 ? 10.0 : 100.0);
    }
    char buf[48];
    size_t n = 0;
    // Sixteen digits with two decimals give 14, so the comma is written before the digit at index
    // 14.
    const qsizetype intDigits = field.size() - decimals;
    if (intDigits <= 0) {
        buf[n++] = '0';
        buf[n++] = ',';
        for (qsizetype i = intDigits; i < 0; ++i) buf[n++] = '0';
        for (char c : field) buf[n++] = c;
    } else {
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (i == intDigits) buf[n++] = ',';
            buf[n++] = field[i];
        }
    }
    return Formats::ParseNumber(std::string_view(buf, n));
}

// Field conversions; each returns false when the (non-empty) field cannot be read.
bool ReadInt(QByteArrayView f, std::optional<int>& out) {
    if (f.isEmpty()) return true;
    out = Formats::ParseInt32(View(f));
    return out.has_value();
}

bool ReadNumber(QByteArrayView f, std::optional<double>& out) {
    if (f.isEmpty()) return true;
    // The same 15-digit limit keeps the double exact. Longer fields and those with other
    // characters go to Formats::ParseNumber.
    if (f.size() <= 15 && AllDigits(f)) {  // whole numbers, the usual case
        qint64 v = 0;
        for (char c : f) v = v * 10 + (c - '0');
        out = double(v);
        return true;
    }
    out = Formats::ParseNumber(View(f));
    return out.has_value();
}

bool ReadDecimals(QByteArrayView f, int decimals, std::optional<double>& out) {
    if (f.isEmpty()) return true;
    out = ImpliedDecimals(f, decimals);
    return out.has_value();
}

bool ReadHundredths(QByteArrayView f, std::optional<double>& out) {
    if (f.isEmpty()) return true;
    // Unlike ReadDecimals this does not insist on digits alone but leaves the decision to
    // ParseInteger. A parsed 2150 becomes 21.5.
    const auto v = Formats::ParseInteger(View(f));
    if (!v) return false;
    out = double(*v) / 100.0;
    return true;
}

bool ReadYymmdd(QByteArrayView f, std::optional<QDate>& out);
bool ReadHhmmss(QByteArrayView f, std::optional<int>& out);

bool ReadDate(QByteArrayView dateText, std::optional<QDate>& out) {
    out = Formats::ParseDate(View(dateText));
    return out.has_value();
}

bool ReadTime(QByteArrayView timeText, std::optional<int>& out) {
    out = Formats::ParseTime(View(timeText));
    return out.has_value();
}

bool ReadEvent(QByteArrayView f, EventTextCache& texts, LogRecord& record) {
    if (f.isEmpty()) return true;
    // Parsing comes first, so an unreadable code never gets an entry in the text cache. The text
    // is then looked up by the received bytes, not by the parsed number.
    record.HiddenEreignis = Formats::ParseInt32(View(f));
    if (!record.HiddenEreignis) return false;
    record.Ereignis = texts.Text(f);
    return true;
}

std::optional<QString> Text(QByteArrayView f) {
    if (f.isEmpty()) return std::nullopt;
    return QString::fromLatin1(f);
}

// Minutes to seconds, without overflow.
bool ReadMinutes(QByteArrayView f, std::optional<int>& out) {
    if (f.isEmpty()) return true;
    const auto minutes = Formats::ParseInteger(View(f));
    // The range is checked before multiplying: 35791394 minutes give 2147483640 seconds, which
    // still fits an int, and one minute more would not.
    if (!minutes || *minutes > INT32_MAX / 60 || *minutes < INT32_MIN / 60) return false;
    out = int(*minutes * 60);
    return true;
}

}  // namespace

namespace {

// An empty field is not let through here, as it would become the text "..20". ConvertTcpRecord
// therefore tests for empty before calling, and does the same for the time.
bool ReadYymmdd(QByteArrayView f, std::optional<QDate>& out) {
    // Six digits, the common case, are read without building the text (same result).
    if (SixDigitFields::IsSixDigits(View(f))) {
        out = SixDigitFields::Date(View(f));
        return out.has_value();
    }
    return ReadDate(DateTextFromYymmdd(f), out);
}

bool ReadHhmmss(QByteArrayView f, std::optional<int>& out) {
    if (SixDigitFields::IsSixDigits(View(f))) {
        out = SixDigitFields::Time(View(f));
        return out.has_value();
    }
    return ReadTime(TimeTextFromHhmmss(f), out);
}

}  // namespace

QByteArray DateTextFromYymmdd(QByteArrayView f) {
    QByteArray out;
    out.reserve(10);
    // "240315" gives "15", "03" and "24", hence "15.03.2024". The century is fixed.
    out.append(Copy(f, 5, 2));
    out.append('.');
    out.append(Copy(f, 3, 2));
    out.append(".20");
    out.append(Copy(f, 1, 2));
    return out;
}

QByteArray TimeTextFromHhmmss(QByteArrayView f) {
    QByteArray out;
    out.reserve(8);
    // "093005" gives "09:30:05", while the short "0930" gives "09:30:".
    out.append(Copy(f, 1, 2));
    out.append(':');
    out.append(Copy(f, 3, 2));
    out.append(':');
    out.append(Copy(f, 5, 2));
    return out;
}

void MakeErrorRow(LogRecord& record, const EventTextCache& texts) {
    const int position = record.Position;
    record = LogRecord();
    record.Position = position;
    record.Ereignis = texts.ErrorText();
    // Code 0 belongs to the error text, which the cache built from "strEreignis_0".
    record.HiddenEreignis = 0;
}

bool ConvertTcpRecord(const QByteArrayView* f, int recordLength, int level, EventTextCache& texts,
                      LogRecord& record) {
    const int position = record.Position;
    record = LogRecord();
    record.Position = position;
    // The first 13 fields are read without further checks, so a shorter record becomes an error
    // row before f is touched. Field r is f[r - 1].
    bool ok = recordLength >= 13;
    if (ok && !f[0].isEmpty()) ok = ReadYymmdd(f[0], record.Datum);
    if (ok && !f[1].isEmpty()) ok = ReadHhmmss(f[1], record.Uhrzeit);
    ok = ok && ReadInt(f[2], record.IO) && ReadInt(f[3], record.WEA) &&
         ReadInt(f[4], record.HiddenTageszaehler) && ReadInt(f[5], record.HiddenJahreszaehler) &&
         ReadDecimals(f[6], 1, record.Niederschlag) &&
         ReadDecimals(f[7], 1, record.Windgeschwindigkeit) &&
         ReadDecimals(f[8], 1, record.Rotordrehzahl) && ReadNumber(f[9], record.Gondelposition) &&
         ReadNumber(f[10], record.Leistung);
    if (ok && !f[11].isEmpty()) record.StatusWEA = texts.StatusText(f[11]);
    ok = ok && ReadEvent(f[12], texts, record);
    // An optional field needs both the level and the length. If the record is too short for it,
    // the value stays unset and the row is still good.
    if (ok && level >= 2 && recordLength >= 14) ok = ReadHundredths(f[13], record.Temperatur);
    if (ok && level >= 4 && recordLength >= 15) ok = ReadHundredths(f[14], record.Luftfeuchte);
    // This field replaces the Niederschlag read from f[6] and has two implied decimals instead of
    // one: "12" there gave 1.2, "123" here makes it 1.23. An empty field keeps the earlier value.
    if (ok && level >= 5 && recordLength >= 16 && !f[15].isEmpty())
        ok = ReadDecimals(f[15], 2, record.Niederschlag);
    if (!ok) MakeErrorRow(record, texts);
    return ok;
}

QString RawTcpRecordLine(int number, const QByteArrayView* f, int recordLength, int level) {
    QByteArray line = QByteArray::number(number);
    line += ": ";
    // The record's length limits the count, so f is not read past its end: at level 4 a record of
    // 13 fields shows 13, not 15.
    const int shown = std::min(recordLength, level >= 4 ? 15 : (level >= 2 ? 14 : 13));
    for (int r = 0; r < shown; ++r) {
        if (r > 0) line += '#';
        line.append(f[r]);
    }
    return QString::fromLatin1(line);
}

TDatenRec ParseSerialRecordLine(QByteArrayView line) {
    QByteArray date, time, check;
    TDatenRec rec;
    // Points at the text that takes the digits. It is null until the first known letter, so digits
    // before that are dropped. Skipped characters leave it alone, so the R, G or S after a W does
    // not disturb the choice made at the W.
    QByteArray* current = nullptr;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            if (current) current->append(c);
            continue;
        }
        switch (c) {
            case 'C':
                current = &check;
                break;
            case 'D':
                current = &date;
                break;
            case 'E':
                current = &rec.Ereignis;
                break;
            case 'I':
                current = &rec.IO;
                break;
            case 'J':
                current = &rec.Jahreszaehler;
                break;
            case 'L':
                current = &rec.Leistung;
                break;
            case 'T':
                current = &rec.Tageszaehler;
                break;
            case 'Z':
                current = &time;
                break;
            case 'W': {
                // W is decided by the letter after it: "WR12" puts "12" into Niederschlag, "W12"
                // puts it into WEA. A W at the end of the line sees '\0' and selects WEA.
                const char next = i + 1 < line.size() ? line[i + 1] : '\0';
                current = next == 'R'   ? &rec.Niederschlag
                          : next == 'G' ? &rec.Windgeschwindigkeit
                          : next == 'S' ? &rec.StatusWEA
                                        : &rec.WEA;
                break;
            }
            default:
                break;  // blanks, signs, commas and other letters are skipped
        }
    }
    // Just the text "0" counts; a line without C passes. The fresh record drops all fields read so
    // far, and ConvertSerialRecord makes an error row from Checked alone.
    if (check == "0") {
        TDatenRec unchecked;
        unchecked.Checked = false;
        return unchecked;
    }
    rec.Datum = DateTextFromYymmdd(date);
    rec.Uhrzeit = TimeTextFromHhmmss(time);
    return rec;
}

bool ConvertSerialRecord(const TDatenRec& f, EventTextCache& texts, LogRecord& record) {
    const int position = record.Position;
    record = LogRecord();
    record.Position = position;
    // Date and time are required here, unlike on TCP. The numbers carry no implied decimals, so a
    // Niederschlag of "125" is 125 and not 12.5, and the two counters arrive in minutes and are
    // stored in seconds.
    bool ok = f.Checked && ReadDate(f.Datum, record.Datum) && ReadTime(f.Uhrzeit, record.Uhrzeit) &&
              ReadInt(f.IO, record.IO) && ReadInt(f.WEA, record.WEA) &&
              ReadMinutes(f.Tageszaehler, record.HiddenTageszaehler) &&
              ReadMinutes(f.Jahreszaehler, record.HiddenJahreszaehler) &&
              ReadNumber(f.Niederschlag, record.Niederschlag) &&
              ReadNumber(f.Windgeschwindigkeit, record.Windgeschwindigkeit) &&
              ReadNumber(f.Leistung, record.Leistung);
    if (ok) record.StatusWEA = Text(f.StatusWEA);
    ok = ok && ReadEvent(f.Ereignis, texts, record);
    if (!ok) MakeErrorRow(record, texts);
    return ok;
}
