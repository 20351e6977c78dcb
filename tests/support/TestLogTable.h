#pragma once
// Small log tables for the tests, built from LogRecordBuilder records.
#include <QDate>
#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/log/LogTable.h"
#include "tests/support/LogRecordBuilder.h"

namespace TestLogTable {

// The event text of a code as the main window writes it into Ereignis.
QString EventText(int code, const QString& language = QStringLiteral("de"));

// A table of the records in their order, numbered from 1.
LogTable Make(const std::vector<LogRecord>& records);
// Every row of a table in table order.
std::vector<qsizetype> AllRows(const LogTable& table);

// The statistics' events: date, time, receptor or turbine and year counter, all else Null.
// A shadow event of receptor `io` with year counter `counter` (seconds).
LogRecordBuilder Shadow(int code, int io, std::optional<int> counter,
                        const char* datum = "03.06.2019", const char* uhrzeit = "12:00:00");
// A downtime event of turbine `wea`.
LogRecordBuilder Downtime(int code, const char* uhrzeit, int wea = 1,
                          const char* datum = "03.06.2019");

// A row of the grid's tables: the event text in German, and a time one second apart from row to
// row (01:00:02 for the first).
struct GridRow {
    int code;  // event code; -1 for a Null code
    std::optional<int> wea;
    QDate datum = QDate(2024, 3, 1);
    std::optional<int> io = 1;
    std::optional<double> niederschlag = {};
    std::optional<int> tageszaehler = {};
};
// Replaces the table's rows by `rows`.
void Fill(LogTable& table, std::initializer_list<GridRow> rows);

}  // namespace TestLogTable
