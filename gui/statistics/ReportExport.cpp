#include "gui/statistics/ReportExport.h"

#include "core/app/TranslationTable.h"
#include "gui/widgets/FileDialog.h"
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
    const auto dialog = FileDialog::Create(
        parent, texts, pdf ? QStringLiteral("SaveDialogPdf") : QStringLiteral("SaveDialogCsv"),
        true);
    dialog->setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    Write(parent, texts, dialog->selectedFiles().first(), write);
}

}  // namespace ReportExport
