/*
 * Cells become 64-bit keys here, and keys become display text or sort keys; typed text can be
 * turned back into a key. The column number selects a LogField from one array, and RecId is
 * branched off before that lookup because it has no field. Key reads the table, KeyText and
 * ValueText format its result, KeyOfText reverses ValueText, and OrderKey remaps a key so that
 * plain unsigned comparison sorts it. NullKey stands for an empty cell along the whole path. The
 * one state kept between calls is the caption table.
 */
#include "core/view/ViewColumns.h"

#include <array>
#include <cstring>

#include "core/app/FieldDisplay.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"

namespace ViewColumns {
namespace {

// Indexed by column number, so the order is fixed. The entry for RecId fills index 16 so that
// HiddenEreignis lands on 17; the assertion below stops the build if a named column with a field
// of its own moves.
constexpr std::array<LogField, Count> Fields = {
    LogField::Position,
    LogField::Datum,
    LogField::Uhrzeit,
    LogField::IO,
    LogField::WEA,
    LogField::Tageszaehler,
    LogField::Jahreszaehler,
    LogField::Niederschlag,
    LogField::Luftfeuchte,
    LogField::Windgeschwindigkeit,
    LogField::Rotordrehzahl,
    LogField::Gondelposition,
    LogField::Leistung,
    LogField::Temperatur,
    LogField::StatusWEA,
    LogField::Ereignis,
    LogField::Position,  // RecId: placeholder, handled apart
    LogField::HiddenEreignis,
};
// The named columns are the fields at their place.
static_assert(Fields[Position] == LogField::Position && Fields[Datum] == LogField::Datum &&
              Fields[Uhrzeit] == LogField::Uhrzeit && Fields[IO] == LogField::IO &&
              Fields[WEA] == LogField::WEA && Fields[Tageszaehler] == LogField::Tageszaehler &&
              Fields[Jahreszaehler] == LogField::Jahreszaehler &&
              Fields[Niederschlag] == LogField::Niederschlag &&
              Fields[Luftfeuchte] == LogField::Luftfeuchte &&
              Fields[Windgeschwindigkeit] == LogField::Windgeschwindigkeit &&
              Fields[Rotordrehzahl] == LogField::Rotordrehzahl &&
              Fields[Gondelposition] == LogField::Gondelposition &&
              Fields[Leistung] == LogField::Leistung &&
              Fields[Temperatur] == LogField::Temperatur &&
              Fields[StatusWEA] == LogField::StatusWEA && Fields[Ereignis] == LogField::Ereignis &&
              Fields[HiddenEreignis] == LogField::HiddenEreignis);

// Keys are compared as integers, so equal numbers need equal bits. The zero step also protects
// Null: the pattern of -0.0 is the sign bit alone, which is exactly NullKey, and a stored -0 would
// otherwise read as an empty cell.
qint64 NumberKey(double value) {
    if (value == 0) value = 0.0;  // -0 and +0 are one value
    qint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double KeyNumber(qint64 key) {
    double value;
    std::memcpy(&value, &key, sizeof value);
    return value;
}

}  // namespace

// There is no range check: column must lie in 0..17. RecId yields Position here, so callers test
// for RecId first.
LogField Field(int column) {
    return Fields[size_t(column)];
}

QString Name(int column) {
    if (column == RecId) return QStringLiteral("RecId");
    return QString::fromLatin1(LogFieldName(Field(column)));
}

bool IsPooledText(int column) {
    return column == StatusWEA || column == Ereignis;
}

bool IsInteger(int column) {
    if (column == RecId) return true;
    return LogFieldKindOf(Field(column)) == LogFieldKind::Integer;
}

// row counts from 0. A missing value gives NullKey rather than 0, because 0 is a real value, such
// as midnight in Uhrzeit.
qint64 Key(const LogTable& table, qsizetype row, int column) {
    if (column == RecId) return row + 1;
    LogField field = Field(column);
    switch (field) {
        case LogField::Position:
            return table.Position(row);
        case LogField::Datum: {
            auto d = table.DatumJulianDay(row);
            return d ? *d : NullKey;
        }
        case LogField::Uhrzeit: {
            auto t = table.Uhrzeit(row);
            return t ? *t : NullKey;
        }
        // Both counters take their key from the hidden integer fields, not from the visible ones,
        // so they compare as numbers.
        case LogField::Tageszaehler:
        case LogField::Jahreszaehler: {
            auto v =
                table.Int(row, field == LogField::Tageszaehler ? LogField::HiddenTageszaehler
                                                               : LogField::HiddenJahreszaehler);
            return v ? *v : NullKey;
        }
        // Text id 0 means no text and becomes NullKey; TextRanks likewise ranks ids from 1
        // upwards.
        case LogField::StatusWEA:
        case LogField::Ereignis: {
            uint32_t id = table.TextId(row, field);
            return id == 0 ? NullKey : qint64(id);
        }
        default:
            break;
    }
    if (LogFieldKindOf(field) == LogFieldKind::Number) {
        auto v = table.Number(row, field);
        return v ? NumberKey(*v) : NullKey;
    }
    auto v = table.Int(row, field);
    return v ? *v : NullKey;
}

// Built on the first call, which C++ makes safe across threads, and then shared by later callers.
const TranslationTable& CaptionTexts() {
    static const TranslationTable texts(QStringLiteral("LogGrid"));
    return texts;
}

QString Caption(int column, const QString& language) {
    const QString caption =
        CaptionTexts().Text(TranslationTable::Section::Caption, Name(column), language);
    return caption.isEmpty() ? Name(column) : caption;
}

// Field names are tried before captions, so a name wins over an equal caption of another column.
// Among captions the earlier language wins, then the lower column. Both loops stop at Shown, so
// RecId and HiddenEreignis are not found.
int FindColumn(const QString& name) {
    const QString wanted = name.trimmed();
    for (int column = 0; column < Shown; ++column)
        if (wanted.compare(Name(column), Qt::CaseInsensitive) == 0) return column;
    for (const QString& language : TranslationTable::LanguageCodes())
        for (int column = 0; column < Shown; ++column)
            if (wanted.compare(Caption(column, language).trimmed(), Qt::CaseInsensitive) == 0)
                return column;
    return -1;
}

QString KeyText(const LogTable& table, int column, qint64 key, const QString& language,
                bool withUnit) {
    // An id outside this table's pool gives empty text instead of an access past its end.
    if (key != NullKey && IsPooledText(column))
        return uint32_t(key) < table.Texts().Count() ? table.Texts().Text(uint32_t(key))
                                                     : QString();
    return ValueText(column, key, language, withUnit);
}

QString ValueText(int column, qint64 key, const QString& language, bool withUnit) {
    // Pooled texts come back empty because their key is only an id, meaningless without the pool.
    if (key == NullKey || IsPooledText(column)) return {};
    if (column == RecId) return Formats::FormatInteger(key);
    LogField field = Field(column);
    switch (field) {
        case LogField::Datum:
            return Formats::FormatDate(QDate::fromJulianDay(key));
        case LogField::Uhrzeit:
            return Formats::FormatTime(int(key));
        case LogField::Tageszaehler:
        case LogField::Jahreszaehler:
            return FormatCounter(key);
        default:
            break;
    }
    if (LogFieldKindOf(field) == LogFieldKind::Number) {
        QString text = Formats::FormatNumber(KeyNumber(key));
        if (withUnit) text += FieldUnit(field, language);
        return text;
    }
    return Formats::FormatInteger(key);
}

namespace {
// Counters may pass a day and be negative: "-27:03:09".
std::optional<qint64> ParseCounter(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative) text = text.mid(1);
    const auto parts = text.split(u':');
    // At most 12 hour digits keep the arithmetic below far from overflow: 999999999999 * 3600 is
    // about 3.6e15, while qint64 reaches about 9.2e18.
    if (parts.size() != 3 || parts[0].size() < 2 || parts[0].size() > 12 || parts[1].size() != 2 ||
        parts[2].size() != 2)
        return std::nullopt;
    qint64 values[3];
    for (int i = 0; i < 3; ++i) {
        // Only ASCII digits pass, so a second sign, as in "--5:00:00", is refused here and not
        // left to toLongLong.
        for (QChar c : parts[i])
            if (c < u'0' || c > u'9') return std::nullopt;
        values[i] = parts[i].toLongLong();
    }
    if (values[1] > 59 || values[2] > 59) return std::nullopt;
    // For "-27:03:09" this is 27 * 3600 + 3 * 60 + 9 = 97389, returned as -97389.
    const qint64 seconds = values[0] * 3600 + values[1] * 60 + values[2];
    return negative ? -seconds : seconds;
}
}  // namespace

std::optional<qint64> KeyOfText(int column, const QString& text) {
    if (IsPooledText(column)) return std::nullopt;
    if (column == RecId) return Formats::ParseInteger(QStringView(text));
    const LogField field = Field(column);
    switch (field) {
        case LogField::Datum:
            if (auto date = Formats::ParseDate(QStringView(text))) return date->toJulianDay();
            return std::nullopt;
        case LogField::Uhrzeit:
            if (auto seconds = Formats::ParseTime(QStringView(text))) return *seconds;
            return std::nullopt;
        case LogField::Tageszaehler:
        case LogField::Jahreszaehler:
            return ParseCounter(text);
        default:
            break;
    }
    if (LogFieldKindOf(field) == LogFieldKind::Number) {
        // Going through NumberKey gives a typed number the same key as an equal number in the
        // table.
        if (auto value = Formats::ParseNumber(QStringView(text))) return NumberKey(*value);
        return std::nullopt;
    }
    return Formats::ParseInteger(QStringView(text));
}

QString CellText(const LogTable& table, qsizetype row, int column, const QString& language) {
    if (column == RecId) return Formats::FormatInteger(row + 1);
    return FieldDisplayText(table, row, Field(column), language);
}

// textRank is read for pooled columns only and may be null for the others. The 1 added to a rank
// keeps the first text, rank 0, apart from Null.
uint64_t OrderKey(int column, qint64 key, const uint32_t* textRank) {
    if (key == NullKey) return 0;
    if (IsPooledText(column)) return uint64_t(textRank[key]) + 1;
    if (column != RecId && LogFieldKindOf(Field(column)) == LogFieldKind::Number) {
        // Traced on the leading digits: -2.0 (C000) becomes 3FFF, -1.0 (BFF0) becomes 400F and 1.0
        // (3FF0) becomes BFF0, so they ascend as unsigned values.
        uint64_t bits = uint64_t(key);
        // Negative numbers reverse their order; positive ones keep it above all negatives.
        bits = (bits >> 63) ? ~bits : (bits | (uint64_t(1) << 63));
        return bits;  // never 0: that would be a NaN, which the table stores as Null
    }
    // Flipping the sign bit moves negatives below positives: -1 becomes 7FFF…FF and 0 becomes
    // 8000…00.
    return uint64_t(key) ^ (uint64_t(1) << 63);  // NullKey alone maps to 0
}

}  // namespace ViewColumns
