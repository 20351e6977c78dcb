/*
 * Carries out the two steps around saving a report that do not depend on its contents: asking for
 * a path, and running the given writer with a message on failure.
 */
#include "gui/statistics/ReportExport.h"

#include "core/app/TranslationTable.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"

namespace ReportExport {

bool Write(QWidget* parent, const TranslationTable& texts, const QString& path,
           const Writer& write) {
    if (write(path)) {
        // Remembered only after success, so a path that failed is not.
        FileDialog::Remember(path);
        return true;
    }
    MessageDialog::Show(parent, texts, QMessageBox::Critical,
                        texts.Lookup(QStringLiteral("strFehler")),
                        texts.Lookup(QStringLiteral("strNichtGeschrieben")).arg(path));
    return false;
}

QString Ask(QWidget* parent, const TranslationTable& texts, bool pdf, const QString& offered) {
    FileDialog::Request request;
    request.name = pdf ? QStringLiteral("SaveDialogPdf") : QStringLiteral("SaveDialogCsv");
    request.mode = FileDialog::Mode::Save;
    request.suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("csv");
    // The name "report" is offered as "report.pdf" or "report.csv"; without a name the field stays
    // unset.
    if (!offered.isEmpty()) request.fileName = offered + u'.' + request.suffix;
    return FileDialog::AskOne(parent, texts, request);
}

}  // namespace ReportExport
