/*
 * Converts between a LogRecord with its optionals and a row of plain values. Integers, date and
 * time are marked Null by flag bits that share one word with the time, measured numbers by NaN,
 * and texts by the id 0. Assign packs a record whose texts already have ids, and ToRecord unpacks
 * it with the pool those ids belong to.
 */
#include "core/log/LogRow.h"

// Translates a field into its index in numbers. Other fields give -1, which must be checked before
// it is used as an index.
int LogRow::SlotOf(LogField field) {
    switch (field) {
        case LogField::Niederschlag:
            return Niederschlag;
        case LogField::Windgeschwindigkeit:
            return Windgeschwindigkeit;
        case LogField::Rotordrehzahl:
            return Rotordrehzahl;
        case LogField::Gondelposition:
            return Gondelposition;
        case LogField::Leistung:
            return Leistung;
        case LogField::Temperatur:
            return Temperatur;
        case LogField::Luftfeuchte:
            return Luftfeuchte;
        default:
            return -1;
    }
}

void LogRow::SetNull(int rowPosition) {
    // The measured numbers have no flag bits, so NaN is their Null mark.
    for (double& n : numbers) n = std::nan("");
    position = rowPosition;
    julianDay = 0;
    // Sets the whole word, which also clears the time part to 0.
    timeAndNulls =
        NullDatum | NullUhrzeit | NullIO | NullWEA | NullEreignisCode | NullTages | NullJahres;
    io = wea = hiddenEreignis = hiddenTageszaehler = hiddenJahreszaehler = 0;
    statusId = ereignisId = 0;
}

// Overwrites each part of the row, so nothing of an earlier record remains. The record's own texts
// are not read here: the caller passes their ids, with 0 for Null.
void LogRow::Assign(const LogRecord& r, uint32_t statusTextId, uint32_t ereignisTextId) {
    numbers[Niederschlag] = StoredNumber(r.Niederschlag);
    numbers[Windgeschwindigkeit] = StoredNumber(r.Windgeschwindigkeit);
    numbers[Rotordrehzahl] = StoredNumber(r.Rotordrehzahl);
    numbers[Gondelposition] = StoredNumber(r.Gondelposition);
    numbers[Leistung] = StoredNumber(r.Leistung);
    numbers[Temperatur] = StoredNumber(r.Temperatur);
    numbers[Luftfeuchte] = StoredNumber(r.Luftfeuchte);
    uint32_t flags = 0;
    position = r.Position;
    // A date that is present but invalid is stored as Null too, and comes back from ToRecord as an
    // empty optional.
    const bool validDate = r.Datum && r.Datum->isValid();
    julianDay = validDate ? int32_t(r.Datum->toJulianDay()) : 0;
    if (!validDate) flags |= NullDatum;
    uint32_t time = 0;
    // -1 or 86400 becomes Null, while 0 is kept as midnight. The limit also keeps the time within
    // its bits of the shared word.
    if (r.Uhrzeit && *r.Uhrzeit >= 0 && *r.Uhrzeit < 86400)
        time = uint32_t(*r.Uhrzeit);
    else
        flags |= NullUhrzeit;
    // The 0 is only a filler; the flag tells it from a real 0. An IO of 0 comes back as 0, an
    // empty one as Null.
    io = r.IO.value_or(0);
    if (!r.IO) flags |= NullIO;
    wea = r.WEA.value_or(0);
    if (!r.WEA) flags |= NullWEA;
    hiddenEreignis = r.HiddenEreignis.value_or(0);
    if (!r.HiddenEreignis) flags |= NullEreignisCode;
    hiddenTageszaehler = r.HiddenTageszaehler.value_or(0);
    if (!r.HiddenTageszaehler) flags |= NullTages;
    hiddenJahreszaehler = r.HiddenJahreszaehler.value_or(0);
    if (!r.HiddenJahreszaehler) flags |= NullJahres;
    // The time is at most 86399 and needs 17 bits, so the flags must lie above those or the two
    // would mix.
    timeAndNulls = time | flags;
    statusId = statusTextId;
    ereignisId = ereignisTextId;
}

std::optional<int> LogRow::Int(LogField field) const {
    auto flagged = [this](uint32_t flag, int32_t value) {
        return (timeAndNulls & flag) ? std::nullopt : std::optional<int>(value);
    };
    switch (field) {
        case LogField::Position:
            return position;
        case LogField::IO:
            return flagged(NullIO, io);
        case LogField::WEA:
            return flagged(NullWEA, wea);
        case LogField::HiddenEreignis:
            return flagged(NullEreignisCode, hiddenEreignis);
        case LogField::HiddenTageszaehler:
            return flagged(NullTages, hiddenTageszaehler);
        case LogField::HiddenJahreszaehler:
            return flagged(NullJahres, hiddenJahreszaehler);
        default:
            // Also reached for fields that are not integers, such as Datum, so an empty result
            // does not prove that the field is Null.
            return std::nullopt;
    }
}

// Tageszaehler and Jahreszaehler are not set, since the record derives them from the hidden
// counters.
LogRecord LogRow::ToRecord(const TextPool& texts) const {
    LogRecord r;
    r.Position = position;
    if (const auto day = DatumJulianDay()) r.Datum = QDate::fromJulianDay(*day);
    r.Uhrzeit = Uhrzeit();
    r.IO = Int(LogField::IO);
    r.WEA = Int(LogField::WEA);
    r.Niederschlag = Number(LogField::Niederschlag);
    r.Windgeschwindigkeit = Number(LogField::Windgeschwindigkeit);
    r.Rotordrehzahl = Number(LogField::Rotordrehzahl);
    r.Gondelposition = Number(LogField::Gondelposition);
    r.Leistung = Number(LogField::Leistung);
    // Id 0 leaves the optional empty. Other ids must come from this same pool.
    if (statusId != 0) r.StatusWEA = texts.Text(statusId);
    if (ereignisId != 0) r.Ereignis = texts.Text(ereignisId);
    r.HiddenEreignis = Int(LogField::HiddenEreignis);
    r.HiddenTageszaehler = Int(LogField::HiddenTageszaehler);
    r.HiddenJahreszaehler = Int(LogField::HiddenJahreszaehler);
    r.Temperatur = Number(LogField::Temperatur);
    r.Luftfeuchte = Number(LogField::Luftfeuchte);
    return r;
}
