#pragma once
// The CSV file of the log: the rows the grid shows with the checked columns, Windows-1252,
// CR LF, ";" between fields, nothing quoted. Written through SafeFile: a failed or cancelled
// export leaves an existing file as it was. The lines are formatted on all cores, block by block,
// and written in the grid's order.
#include <QString>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/report/ReportColumn.h"

class TranslationTable;

struct CsvExportResult {
    bool ok = false;
    bool cancelled = false;  // stopped on request; nothing written
    QString messageKey;  // strMsg_1 of the "ReportColumns" table when the file cannot be created
    QString reason;      // the system's reason then (disk full, ...)
};

struct CsvExportRequest {
    std::vector<ReportColumn> columns;  // written in page order whatever order is given
    // Rows in the grid's order, used when allRows is false.
    std::vector<qsizetype> rows;
    bool allRows = true;  // every row of the table in table order
    // The grid's filter as text; non-empty adds "Filter: <text>" and an empty line on top.
    QString filterText;
    const StopRequest* stop = nullptr;  // checked before every row
    int threads = 0;                    // formatting threads; 0 chooses by the cores
};

// Header texts (strSpalte_n, strFilter_2) come from `headerTexts` in its current language
// (the "ReportColumns" table).
CsvExportResult WriteLogCsv(const QString& path, const LogTable& table,
                            const CsvExportRequest& request, const TranslationTable& headerTexts);

// StatusWEA in the CSV: a whole number ("007" -> "7", "-3" -> "-3"); any other text, and a
// number too large for 32 bits, gives an empty field.
QString CsvStatusText(const QString& status);
// A counter in the CSV: the same text as FormatCounter.
QByteArray CsvCounterText(qint64 seconds);
