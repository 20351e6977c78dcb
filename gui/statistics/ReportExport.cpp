#include "gui/statistics/ReportExport.h"

#include "core/app/TranslationTable.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"

namespace ReportExport {

bool Write(QWidget* parent, const TranslationTable& texts, const QString& path,
           const Writer& write) {
    if (write(path)) {
        FileDialog::Remember(path);
        return true;
    }
    MessageDialog::Show(parent, texts, QMessageBox::Critical,
                        texts.Lookup(QStringLiteral("strFehler")),
                        texts.Lookup(QStringLiteral("strNichtGeschrieben")).arg(path));
    return false;
}

void AskAndWrite(QWidget* parent, const TranslationTable& texts, bool pdf, const Writer& write) {
    FileDialog::Request request;
    request.name = pdf ? QStringLiteral("SaveDialogPdf") : QStringLiteral("SaveDialogCsv");
    request.mode = FileDialog::Mode::Save;
    request.suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("csv");
    const QString path = FileDialog::AskOne(parent, texts, request);
    if (!path.isEmpty()) Write(parent, texts, path, write);
}

}  // namespace ReportExport
