#pragma once
// One row of the event log. Every field but Position may be Null (an empty optional).
// Tageszaehler and Jahreszaehler are not stored: they are FormatCounter of the hidden counters.
#include <QDate>
#include <QString>
#include <optional>

struct LogRecord {
    int Position = 0;
    std::optional<QDate> Datum;
    std::optional<int> Uhrzeit;  // seconds of the day, 0 to 86399
    std::optional<int> IO;
    std::optional<int> WEA;
    std::optional<double> Niederschlag;
    std::optional<double> Windgeschwindigkeit;
    std::optional<double> Rotordrehzahl;
    std::optional<double> Gondelposition;
    std::optional<double> Leistung;
    std::optional<QString> StatusWEA;
    std::optional<QString> Ereignis;
    std::optional<int> HiddenEreignis;
    std::optional<int> HiddenTageszaehler;
    std::optional<int> HiddenJahreszaehler;
    std::optional<double> Temperatur;
    std::optional<double> Luftfeuchte;

    std::optional<QString> Tageszaehler() const;
    std::optional<QString> Jahreszaehler() const;

    bool operator==(const LogRecord&) const = default;
};
