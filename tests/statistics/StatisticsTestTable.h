#pragma once
// Small log tables for the statistics tests: a row is an event code with its date, time,
// receptor or turbine and year counter; everything else stays Null.
#include <optional>
#include <vector>

#include "core/app/Formats.h"
#include "core/log/LogTable.h"

namespace StatisticsTestTable {

struct Row {
    std::optional<int> code;
    const char* datum = "03.06.2019";  // nullptr = Null
    const char* uhrzeit = "12:00:00";  // nullptr = Null
    std::optional<int> io;
    std::optional<int> wea;
    std::optional<int> jahreszaehler;  // seconds
};

// A shadow event of receptor `io` with year counter `counter` (seconds).
inline Row Shadow(int code, int io, std::optional<int> counter, const char* datum = "03.06.2019",
                  const char* uhrzeit = "12:00:00") {
    return {code, datum, uhrzeit, io, std::nullopt, counter};
}

// A downtime event of turbine `wea`.
inline Row Downtime(int code, const char* uhrzeit, int wea = 1, const char* datum = "03.06.2019") {
    return {code, datum, uhrzeit, std::nullopt, wea, std::nullopt};
}

inline LogTable Make(const std::vector<Row>& rows) {
    LogTable table;
    int position = 0;
    for (const Row& r : rows) {
        LogRecord record;
        record.Position = ++position;
        if (r.datum) record.Datum = Formats::ParseDate(std::string_view(r.datum));
        if (r.uhrzeit) record.Uhrzeit = Formats::ParseTime(std::string_view(r.uhrzeit));
        record.IO = r.io;
        record.WEA = r.wea;
        record.HiddenEreignis = r.code;
        record.HiddenJahreszaehler = r.jahreszaehler;
        table.Append(record);
    }
    return table;
}

// Every row of a table in table order.
inline std::vector<qsizetype> AllRows(const LogTable& table) {
    std::vector<qsizetype> rows(size_t(table.RowCount()));
    for (qsizetype i = 0; i < table.RowCount(); ++i) rows[size_t(i)] = i;
    return rows;
}

}  // namespace StatisticsTestTable
