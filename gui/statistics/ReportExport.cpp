#include "gui/statistics/ReportExport.h"

#include <QFileDialog>

#include "core/app/TranslationTable.h"
#include "gui/widgets/MessageDialog.h"

namespace ReportExport {

bool Write(QWidget* parent, const TranslationTable& texts, const QString& path,
           const Writer& write) {
    if (write(path)) return true;
    MessageDialog::Show(parent, texts, QMessageBox::Critical,
                        texts.Lookup(QStringLiteral("strFehler")),
                        texts.Lookup(QStringLiteral("strNichtGeschrieben")).arg(path));
    return false;
}

void AskAndWrite(QWidget* parent, const TranslationTable& texts, bool pdf, const Writer& write) {
    const QString path = QFileDialog::getSaveFileName(
        parent, texts.Lookup(pdf ? QStringLiteral("strTitelPdf") : QStringLiteral("strTitelCsv")),
        QString(),
        texts.Lookup(pdf ? QStringLiteral("strFilterPdf") : QStringLiteral("strFilterCsv")));
    if (!path.isEmpty()) Write(parent, texts, path, write);
}

}  // namespace ReportExport
