#include "gui/report/ReportFileDialog.h"

#include <QFileDialog>

#include "core/app/TranslationTable.h"

namespace ReportFileDialog {

ExportFileAsker Asker(QWidget* parent, const TranslationTable& texts) {
    const QString title =
        texts.Text(TranslationTable::Section::Other, QStringLiteral("SaveDialog.Title"));
    return [parent, title](const QString& filter, const QString& suffix) {
        QFileDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("SaveDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowTitle(title);
        dialog.setNameFilter(filter);
        dialog.setDefaultSuffix(suffix);
        // Overwriting is the export's own business: no question, as the program always did.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.selectedFiles().value(0);
    };
}

}  // namespace ReportFileDialog
