#pragma once
// The printed operating log: A4 portrait, a two-line page header with the module details and
// the dates of the first and last entry, four framed columns (entry, date, time, event).
// Also its CSV file.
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
// The CSV file: the list's four captions, then one line per entry; Windows-1252, CR LF.
// False when the file cannot be written (an existing file is then left as it was).
bool WriteCsv(const QString& path, const QList<TBetriebsprotokoll>& entries,
              const QString& language);
}  // namespace OperatingLogReport
