#pragma once
// The columns of the printed report and the CSV export, in page order. Position ("Pos.",
// strSpalte_0) is always first and not in this list.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/log/LogField.h"

enum class ReportColumn {
    Datum,
    Uhrzeit,
    IO,
    WEA,
    Tageszaehler,
    Jahreszaehler,
    Niederschlag,
    Luftfeuchte,
    Windgeschwindigkeit,
    Rotordrehzahl,
    Gondelposition,
    Leistung,
    Temp,
    Status,
    Ereignis,
};

struct ReportColumnInfo {
    ReportColumn column;
    const char* key;        // key in section "PrintRows" of Config.ini and on the command line
    LogField field;         // the table field it shows
    const char* headerKey;  // strSpalte_n
    const char* csvUnit;    // unit behind the CSV header (UTF-8), "" for none
    const char* printUnit;  // unit behind a printed value (UTF-8), "" for none
    int width;              // report units (1/96 inch)
    bool defaultOn;         // default of the "PrintRows" key
};

inline constexpr int ReportColumnCount = 15;
const std::array<ReportColumnInfo, ReportColumnCount>& ReportColumns();
const ReportColumnInfo& ReportColumnInfoOf(ReportColumn column);
std::optional<ReportColumn> ReportColumnFromKey(const QString& key);
// The columns whose "PrintRows" default is on, in page order.
std::vector<ReportColumn> DefaultReportColumns();
