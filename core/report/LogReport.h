#pragma once
// The printed log: A4 landscape, the position column and the chosen columns of the catalogue
// with their widths, the event column taking the rest of the page width; a three-line page
// header with the module, the date range of the printed rows and the grid's filter.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "core/log/ModuleIdentity.h"
#include "core/report/PageWidthRule.h"
#include "core/report/ReportOutput.h"
#include "core/report/ReportSettings.h"
#include "core/report/ReportVariables.h"

class LogTable;
class TableReport;

struct LogReportRequest {
    std::vector<qsizetype> rows;  // the rows the grid shows, in its order
    QString filterText;           // the grid's filter as text; empty: no filter
    ReportColumnSet columns = PageWidthRule::Defaults();
    QString language = QStringLiteral("de");
    QDate printDate = QDate::currentDate();
    ReportSettings settings;
};

namespace LogReport {
// The header variables: zm, so, ver, ovver, protokoll, dat, vonDatum, bis, bisDatum, filter
// and the column headers eintrag_ ... ereignis_.
ReportVariables Variables(const LogTable& table, const ModuleIdentity& identity,
                          const LogReportRequest& request);
// Earliest and latest date of the printed rows as dd.mm.yyyy; rows without a date are skipped;
// "00.00.0000" twice when none has one.
std::pair<QString, QString> DateRange(const LogTable& table, const std::vector<qsizetype>& rows);
// The cell text of a row in a column, as the grid holds it; measured values with their unit,
// an empty value as an empty cell.
QString CellText(const LogTable& table, qsizetype row, ReportColumn column);
// The report; the table must outlive it and stay unchanged.
std::unique_ptr<TableReport> Make(const LogTable& table, const ModuleIdentity& identity,
                                  LogReportRequest request);
ReportDocumentInfo DocumentInfo(const LogReportRequest& request);
}  // namespace LogReport
