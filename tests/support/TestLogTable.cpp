/*
 * Builds LogTable contents from single records: Shadow() and Downtime() prepare a builder for one
 * event, Make() numbers finished records into a new table, and Fill() refills an existing table
 * from compact GridRow values. Positions count from 1, whereas the row indexes of AllRows() count
 * from 0.
 */
#include "tests/support/TestLogTable.h"

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"

namespace TestLogTable {

QString EventText(int code, const QString& language) {
    // A new text table for each call keeps one call's language from carrying over into the next.
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(language);
    return FormatEventText(code, texts);
}

LogTable Make(const std::vector<LogRecord>& records) {
    LogTable table;
    int position = 0;
    // The loop variable is a copy, so numbering replaces any Position already set without changing
    // the caller's vector.
    for (LogRecord record : records) {
        record.Position = ++position;
        table.Append(record);
    }
    return table;
}

std::vector<qsizetype> AllRows(const LogTable& table) {
    std::vector<qsizetype> rows(size_t(table.RowCount()));
    for (qsizetype i = 0; i < table.RowCount(); ++i) rows[size_t(i)] = i;
    return rows;
}

LogRecordBuilder Shadow(int code, int io, std::optional<int> counter, const char* datum,
                        const char* uhrzeit) {
    LogRecordBuilder record(code);
    record.Datum(datum).Uhrzeit(uhrzeit).IO(io).Jahreszaehler(counter);
    return record;
}

LogRecordBuilder Downtime(int code, const char* uhrzeit, int wea, const char* datum) {
    LogRecordBuilder record(code);
    record.Datum(datum).Uhrzeit(uhrzeit).WEA(wea);
    return record;
}

void Fill(LogTable& table, std::initializer_list<GridRow> rows) {
    table.Clear();
    int position = 0;
    for (const GridRow& r : rows) {
        ++position;
        // Any negative code becomes Null, and WithEventText() then writes no text.
        LogRecordBuilder record(r.code >= 0 ? std::optional<int>(r.code) : std::nullopt);
        record.Position(position)
            .Datum(r.datum)
            .Uhrzeit(3601 + position)
            .IO(r.io)
            .WEA(r.wea)
            .Niederschlag(r.niederschlag)
            .Tageszaehler(r.tageszaehler)
            .WithEventText();
        table.Append(record);
    }
}

}  // namespace TestLogTable
