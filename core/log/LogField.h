#pragma once
// The 19 fields of a log record, numbered in the table's field order.
#include <array>

enum class LogField : int {
    Position = 1,
    Datum,
    Uhrzeit,
    IO,
    WEA,
    Tageszaehler,
    Jahreszaehler,
    Niederschlag,
    Windgeschwindigkeit,
    Rotordrehzahl,
    Gondelposition,
    Leistung,
    StatusWEA,
    Ereignis,
    HiddenEreignis,
    HiddenTageszaehler,
    HiddenJahreszaehler,
    Temperatur,
    Luftfeuchte,
};

inline constexpr int LogFieldCount = 19;

// All fields in field order.
inline constexpr std::array<LogField, LogFieldCount> AllLogFields = {
    LogField::Position,
    LogField::Datum,
    LogField::Uhrzeit,
    LogField::IO,
    LogField::WEA,
    LogField::Tageszaehler,
    LogField::Jahreszaehler,
    LogField::Niederschlag,
    LogField::Windgeschwindigkeit,
    LogField::Rotordrehzahl,
    LogField::Gondelposition,
    LogField::Leistung,
    LogField::StatusWEA,
    LogField::Ereignis,
    LogField::HiddenEreignis,
    LogField::HiddenTageszaehler,
    LogField::HiddenJahreszaehler,
    LogField::Temperatur,
    LogField::Luftfeuchte,
};

// The field's name as the table defines it ("Position", "Datum", ...).
const char* LogFieldName(LogField field);

enum class LogFieldKind { Integer, Date, Time, Text, Number };
LogFieldKind LogFieldKindOf(LogField field);
