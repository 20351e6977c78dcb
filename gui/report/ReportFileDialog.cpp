/*
 * Binds parent, texts and suggested name into a callable that needs only the filter and suffix of
 * an export to ask for its file.
 */
#include "gui/report/ReportFileDialog.h"

#include "core/app/TranslationTable.h"
#include "gui/widgets/FileDialog.h"

namespace ReportFileDialog {

ExportFileAsker Asker(QWidget* parent, const TranslationTable& texts, const QString& offered) {
    return [parent, &texts, offered](const QString& filter, const QString& suffix) {
        FileDialog::Request request;
        request.name = QStringLiteral("SaveDialog");
        request.mode = FileDialog::Mode::Save;
        request.filters = QStringList{filter};
        request.suffix = suffix;
        // "Report" with suffix "pdf" is suggested as "Report.pdf"; without a suggestion the
        // request keeps its default name.
        if (!offered.isEmpty()) request.fileName = offered + u'.' + suffix;
        // Overwriting is the export's own business: no question, as the program always did.
        request.confirmOverwrite = false;
        return FileDialog::AskOne(parent, texts, request);
    };
}

}  // namespace ReportFileDialog
