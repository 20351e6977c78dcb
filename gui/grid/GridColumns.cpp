/*
 * Reduces a table cell to one 64-bit key that can be compared, turned back into text, or mapped to
 * an unsigned number that sorts in value order. Key reads it from a row, KeyText formats it and
 * OrderKey ranks it; a cell without a value has NullKey, which gives empty text and the lowest
 * rank. RecId comes from the row number and has no field of its own, so these functions test for
 * it before they ask Field.
 */
#include "gui/grid/GridColumns.h"

#include <array>
#include <cstring>

#include "core/app/EventCatalogue.h"
#include "core/app/FieldDisplay.h"
#include "core/app/Formats.h"
#include "core/app/LogTable.h"

namespace GridColumns {
namespace {

// The place in this list is the column number, so the order must match the column constants.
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

// Keeps the bits of the double, so equal numbers need equal bits. Unchanged, -0 would have just
// the sign bit set, which is the very pattern of NullKey.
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

// The index is not checked, and RecId yields the placeholder Position, so callers rule RecId out
// first.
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
        // The two counters take their keys from the hidden integer fields, not from the fields the
        // columns name.
        case LogField::Tageszaehler:
        case LogField::Jahreszaehler: {
            auto v =
                table.Int(row, field == LogField::Tageszaehler ? LogField::HiddenTageszaehler
                                                               : LogField::HiddenJahreszaehler);
            return v ? *v : NullKey;
        }
        case LogField::StatusWEA:
        case LogField::Ereignis: {
            // Text id 0 stands for no text, so it must not become a key of its own.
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

QString KeyText(const LogTable& table, int column, qint64 key, const QString& language,
                bool withUnit) {
    if (key == NullKey) return {};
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
        case LogField::StatusWEA:
        case LogField::Ereignis:
            return uint32_t(key) < table.Texts().Count() ? table.Texts().Text(uint32_t(key))
                                                         : QString();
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

QString CellText(const LogTable& table, qsizetype row, int column, const QString& language) {
    if (column == RecId) return Formats::FormatInteger(row + 1);
    return FieldDisplayText(table, row, Field(column), language);
}

// textRank is indexed by text id and is read for pooled text columns only. Adding 1 keeps rank 0
// apart from the 0 of NullKey.
uint64_t OrderKey(int column, qint64 key, const uint32_t* textRank) {
    if (key == NullKey) return 0;
    if (IsPooledText(column)) return uint64_t(textRank[key]) + 1;
    if (column != RecId && LogFieldKindOf(Field(column)) == LogFieldKind::Number) {
        // As unsigned results, -2.0 gives 0x3FFF..., -1.0 gives 0x400F... and 1.0 gives 0xBFF0...,
        // so they sort in that order.
        uint64_t bits = uint64_t(key);
        // Negative numbers reverse their order; positive ones keep it above all negatives.
        bits = (bits >> 63) ? ~bits : (bits | (uint64_t(1) << 63));
        return bits;  // never 0: that would be a NaN, which the table stores as Null
    }
    // Flipping the sign bit puts negative integers below positive ones: -1 becomes 0x7FFF...FF and
    // 0 becomes 0x8000...00.
    return uint64_t(key) ^ (uint64_t(1) << 63);  // NullKey alone maps to 0
}

}  // namespace GridColumns
