#pragma once
// Saving a statistics report from a window: the file dialog for a PDF or CSV file and the
// message when the file cannot be written (texts SaveDialogPdf/SaveDialogCsv, strFehler and
// strNichtGeschrieben of the window's table).
#include <QString>
#include <functional>

class QWidget;
class TranslationTable;

namespace ReportExport {
using Writer = std::function<bool(const QString& path)>;
// Writes with `write`; false after telling the user when the file cannot be written.
bool Write(QWidget* parent, const TranslationTable& texts, const QString& path,
           const Writer& write);
// Asks for the file, offering `offered` (without suffix) as its name; empty when cancelled.
QString Ask(QWidget* parent, const TranslationTable& texts, bool pdf, const QString& offered);
}  // namespace ReportExport
