/*
 * Holds the one table that describes each report column: its key, log field, caption, units, width
 * and default. The other functions look things up in it by enum value, by key or by default flag,
 * so a column's properties are changed here alone.
 */
#include "core/report/ReportColumn.h"

const std::array<ReportColumnInfo, ReportColumnCount>& ReportColumns() {
    // The rows must stand in the order of the enum, because lookups use the enum value as index.
    // Units carry their own leading blank, so they can be appended directly: " mm/h" has one, "°"
    // has none. The caption numbers do not run with the page order; Luftfeuchte stands eighth but
    // uses strSpalte_15.
    static const std::array<ReportColumnInfo, ReportColumnCount> columns = {{
        {ReportColumn::Datum, "Datum", LogField::Datum, "strSpalte_1", "", "", 62, true},
        {ReportColumn::Uhrzeit, "Uhrzeit", LogField::Uhrzeit, "strSpalte_2", "", "", 51, true},
        {ReportColumn::IO, "IO", LogField::IO, "strSpalte_3", "", "", 30, true},
        {ReportColumn::WEA, "WEA", LogField::WEA, "strSpalte_4", "", "", 55, true},
        {ReportColumn::Tageszaehler, "Tageszaehler", LogField::Tageszaehler, "strSpalte_5", "", "",
         61, true},
        {ReportColumn::Jahreszaehler, "Jahreszaehler", LogField::Jahreszaehler, "strSpalte_6", "",
         "", 64, true},
        {ReportColumn::Niederschlag, "Niederschlag", LogField::Niederschlag, "strSpalte_7",
         " [mm/h]", " mm/h", 72, false},
        {ReportColumn::Luftfeuchte, "Luftfeuchte", LogField::Luftfeuchte, "strSpalte_15", " [%]",
         " %", 60, false},
        {ReportColumn::Windgeschwindigkeit, "Windgeschwindigkeit", LogField::Windgeschwindigkeit,
         "strSpalte_8", " [m/s]", " m/s", 102, false},
        {ReportColumn::Rotordrehzahl, "Rotordrehzahl", LogField::Rotordrehzahl, "strSpalte_9",
         " [U/min]", " U/min", 72, false},
        {ReportColumn::Gondelposition, "Gondelposition", LogField::Gondelposition, "strSpalte_10",
         " [°]", "°", 60, false},
        {ReportColumn::Leistung, "Leistung", LogField::Leistung, "strSpalte_11", " [KW]", " KW", 54,
         false},
        {ReportColumn::Temp, "Temp", LogField::Temperatur, "strSpalte_12", " [°C]", " °C", 53,
         false},
        {ReportColumn::Status, "Status", LogField::StatusWEA, "strSpalte_13", "", "", 56, true},
        {ReportColumn::Ereignis, "Ereignis", LogField::Ereignis, "strSpalte_14", "", "", 214, true},
    }};
    return columns;
}

const ReportColumnInfo& ReportColumnInfoOf(ReportColumn column) {
    return ReportColumns()[size_t(column)];
}

// The comparison is exact, including upper and lower case: "Temp" is found, "temp" gives nullopt.
std::optional<ReportColumn> ReportColumnFromKey(const QString& key) {
    for (const auto& info : ReportColumns())
        if (key == QLatin1String(info.key)) return info.column;
    return std::nullopt;
}

std::vector<ReportColumn> DefaultReportColumns() {
    std::vector<ReportColumn> columns;
    for (const auto& info : ReportColumns())
        if (info.defaultOn) columns.push_back(info.column);
    return columns;
}
