#pragma once
// One row of the table as it is stored: 96 bytes, Null kept as flags (numbers as NaN), the two
// texts as ids of a TextPool. Loaders write rows in place; LogTable reads them.
#include <QDate>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/log/LogField.h"
#include "core/log/LogRecord.h"
#include "core/log/TextPool.h"

struct LogRow {
    // Null flags in timeAndNulls.
    enum : uint32_t {
        NullDatum = 1u << 17,
        NullUhrzeit = 1u << 18,
        NullIO = 1u << 19,
        NullWEA = 1u << 20,
        NullEreignisCode = 1u << 21,
        NullTages = 1u << 22,
        NullJahres = 1u << 23,
        TimeMask = (1u << 17) - 1,
    };
    // Slots of `numbers`.
    enum NumberSlot : int {
        Niederschlag,
        Windgeschwindigkeit,
        Rotordrehzahl,
        Gondelposition,
        Leistung,
        Temperatur,
        Luftfeuchte,
        NumberSlots,
    };

    double numbers[NumberSlots];
    int32_t position;
    int32_t julianDay;
    uint32_t timeAndNulls;  // low 17 bits: seconds of day; bits 17..23: Null flags
    int32_t io;
    int32_t wea;
    int32_t hiddenEreignis;
    int32_t hiddenTageszaehler;
    int32_t hiddenJahreszaehler;
    uint32_t statusId;
    uint32_t ereignisId;

    // The slot of a number field, -1 for any other field.
    static int SlotOf(LogField field);
    static double StoredNumber(const std::optional<double>& v) { return v ? *v : std::nan(""); }

    // Every field Null; Position as given.
    void SetNull(int rowPosition);
    // From a record; the two texts as ids already interned.
    void Assign(const LogRecord& record, uint32_t statusTextId, uint32_t ereignisTextId);
    // The record, with the texts taken from the pool the ids belong to.
    LogRecord ToRecord(const TextPool& texts) const;

    std::optional<qint64> DatumJulianDay() const {
        if (timeAndNulls & NullDatum) return std::nullopt;
        return julianDay;
    }
    std::optional<int> Uhrzeit() const {
        if (timeAndNulls & NullUhrzeit) return std::nullopt;
        return int(timeAndNulls & TimeMask);
    }
    // Integer fields: Position, IO, WEA, HiddenEreignis, HiddenTageszaehler, HiddenJahreszaehler.
    std::optional<int> Int(LogField field) const;
    std::optional<double> Number(LogField field) const {
        const int slot = SlotOf(field);
        if (slot < 0 || std::isnan(numbers[slot])) return std::nullopt;
        return numbers[slot];
    }
};
static_assert(sizeof(LogRow) == 96);
