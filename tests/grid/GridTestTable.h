/*
 * Turns short row descriptions into a log table: a row becomes a record numbered from 1 in list
 * order, its code becomes the event text, and optional cells left out stay Null. Filling clears
 * the table first, and a negative code leaves both event cells unset.
 */
#pragma once
// Small log tables for the grid tests.
#include <QDate>
#include <optional>

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"

namespace GridTest {

struct Row {
    int code;  // event code; -1 for a Null code
    std::optional<int> wea;
    QDate datum = QDate(2024, 3, 1);
    std::optional<int> io = 1;
    std::optional<double> niederschlag = {};
    std::optional<int> tageszaehler = {};
};

inline QString EventText(int code, const QString& language = QStringLiteral("de")) {
    TranslationTable texts(QStringLiteral("TMainForm"));
    texts.SetLanguage(language);
    return FormatEventText(code, texts);
}

inline void Fill(LogTable& table, std::initializer_list<Row> rows) {
    table.Clear();
    int position = 1;
    for (const Row& r : rows) {
        LogRecord record;
        record.Position = position++;
        record.Datum = r.datum;
        // position has already moved on here, so the first row gets 3602 and each later one a
        // second more.
        record.Uhrzeit = 3600 + position;
        record.IO = r.io;
        record.WEA = r.wea;
        record.Niederschlag = r.niederschlag;
        record.HiddenTageszaehler = r.tageszaehler;
        if (r.code >= 0) {
            record.HiddenEreignis = r.code;
            record.Ereignis = EventText(r.code);
        }
        table.Append(record);
    }
}

}  // namespace GridTest
