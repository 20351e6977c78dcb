#pragma once
// The printed operating log: A4 portrait, a two-line page header with the module details and
// the dates of the first and last entry, four framed columns (entry, date, time, event).
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

#include "core/module/OperatingLogReadout.h"
#include "core/report/ReportOutput.h"
#include "core/report/ReportSettings.h"
#include "core/report/ReportVariables.h"

class TableReport;
class TranslationTable;

struct OperatingLogReportRequest {
    QList<TBetriebsprotokoll> entries;
    OperatingLogModuleDetails details;
    QString language = QStringLiteral("de");
    QDate printDate = QDate::currentDate();
    ReportSettings settings;
};

namespace OperatingLogReport {
// zm, so, ver, ovver, dat, vonDatum, bis, bisDatum and the headers eintrag_ ... ereignis_.
ReportVariables Variables(const OperatingLogReportRequest& request);
// The printed event text: a blank and the catalogue text; the code itself when the catalogue
// has no text for it (as the list and the CSV show it).
QString PrintedEvent(const TBetriebsprotokoll& entry, const TranslationTable& catalogue);
std::unique_ptr<TableReport> Make(OperatingLogReportRequest request);
ReportDocumentInfo DocumentInfo(const OperatingLogReportRequest& request);
}  // namespace OperatingLogReport
