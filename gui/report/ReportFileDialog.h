#pragma once
// The save dialog of the exports ("Exportieren"): title from the dialog's texts, one file
// type filter and default suffix per export, Qt's own dialog with the program's labels.
#include <QString>
#include <functional>

class QWidget;
class TranslationTable;

// Asks for the file of an export; empty when the user cancels. Arguments: the filter
// ("PDF (*.pdf)") and the default suffix ("pdf").
using ExportFileAsker = std::function<QString(const QString& filter, const QString& suffix)>;

namespace ReportFileDialog {
// The asker that shows the save dialog over `parent`, titled by "SaveDialog.Title" of `texts`.
ExportFileAsker Asker(QWidget* parent, const TranslationTable& texts);
}  // namespace ReportFileDialog
