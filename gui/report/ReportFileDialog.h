#pragma once
// The save dialog of the exports ("Exportieren"): title from the dialog's texts, one file
// type filter and default suffix per export (the program's one file dialog, FileDialog).
#include <QString>
#include <functional>

class QWidget;
class TranslationTable;

// Asks for the file of an export; empty when the user cancels. Arguments: the filter
// ("PDF (*.pdf)") and the default suffix ("pdf").
using ExportFileAsker = std::function<QString(const QString& filter, const QString& suffix)>;

namespace ReportFileDialog {
// The asker that shows the save dialog over `parent`, titled by "SaveDialog.Title" of `texts`;
// `texts` must outlive the asker. `offered`, when given, is the file name suggested (without
// suffix; the export's suffix is added).
ExportFileAsker Asker(QWidget* parent, const TranslationTable& texts,
                      const QString& offered = QString());
}  // namespace ReportFileDialog
