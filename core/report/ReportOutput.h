#pragma once
// The outputs of a table report: any paged device (printer, PDF writer), a PDF file and HTML
// files. Each runs the first pass, then draws page after page, so memory stays that of one
// page whatever the row count; each sees a stop request before every page. A stopped or
// failed export leaves any earlier file of that name as it was.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/app/Progress.h"

class StopRequest;
class QPagedPaintDevice;
class TableReport;

struct ReportDocumentInfo {
    QString title;
    QString author;   // the company (a setting)
    QString creator;  // the program
    QString subject;
};

// The passes of an output as Progress::pass: rows laid out (rowsDone of announced rows), then
// pages drawn (rowsDone of announced pages).
enum ReportPass { LayoutPass = 0, PagesPass = 1 };

struct ReportJob {
    const StopRequest* stop = nullptr;
    ProgressCallback progress;
    qsizetype fromPage = 0;  // first page, from 0
    qsizetype toPage = -1;   // last page, -1: the last one
};

enum class ReportOutcome { Written, Cancelled, CannotCreate, WriteFailed };

namespace ReportOutput {
// Draws the pages on a device whose page layout the caller set up for the report (A4 in the
// report's orientation, drawing from the paper's corner).
ReportOutcome PaintPages(TableReport& report, QPagedPaintDevice& device, const ReportJob& job);
// Both writers give the system's reason of a failure in *error when asked.
ReportOutcome WritePdf(TableReport& report, const QString& path, const ReportDocumentInfo& info,
                       const ReportJob& job, QString* error = nullptr);
// One file per page: page 1 is `path`, page n is "<name>_<n>.<ext>" beside it; each page links
// to the first, previous, next and last page. `navigationTitles` are the link titles (first,
// previous, next, last) in the program's language. The pages replace the old ones together,
// page 1 last; pages of an earlier, longer export of ours beyond the new last page are removed
// once the new ones are in place. *failedFile names the page a failure was about.
ReportOutcome WriteHtml(TableReport& report, const QString& path, const ReportDocumentInfo& info,
                        const QStringList& navigationTitles, const ReportJob& job,
                        QString* error = nullptr, QString* failedFile = nullptr);
// Removes the pages of an earlier export to `path` from page `firstPage` (from 0) on, as long as
// they follow on without a gap and are pages this program wrote; returns how many went.
qsizetype RemoveHtmlPagesFrom(const QString& path, qsizetype firstPage);
// The link titles of HTML pages (first, previous, next, last) in a language.
QStringList HtmlNavigationTitles(const QString& language);
// The file name of HTML page `page` (from 0) of an export to `path`.
QString HtmlPagePath(const QString& path, qsizetype page);
// The HTML text of one page.
QByteArray HtmlPage(const TableReport& report, qsizetype page, const ReportDocumentInfo& info,
                    const QStringList& navigationTitles, const QString& path);
}  // namespace ReportOutput
