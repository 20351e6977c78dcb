#pragma once
// Printing and exporting a report from a window: the report is built and written on a worker
// under the progress window; a failure is shown in the user's language (strMsg_1 the file
// cannot be created, strMsg_2 it could not be written completely, strMsg_3 the printer failed,
// with caption strCaption_1 of the window's texts).
#include <QString>
#include <functional>
#include <memory>

#include "core/report/ReportOutput.h"

class QWidget;
class TableReport;
class TranslationTable;

namespace ReportRun {
// Builds the report; called on the worker thread.
using Factory = std::function<std::unique_ptr<TableReport>()>;

ReportOutcome Print(QWidget* parent, const TranslationTable& texts, const QString& printerName,
                    int copies, const ReportDocumentInfo& info, Factory factory);
ReportOutcome Pdf(QWidget* parent, const TranslationTable& texts, const QString& path,
                  const ReportDocumentInfo& info, Factory factory);
ReportOutcome Html(QWidget* parent, const TranslationTable& texts, const QString& path,
                   const ReportDocumentInfo& info, Factory factory);

enum class FileKind { Pdf, Html };
// Asks for the file of a PDF or HTML export and writes it; false when the user cancelled.
// `written`, when given, gets the path of a file written completely (else it is emptied).
bool ExportFile(QWidget* parent, const TranslationTable& texts, FileKind kind,
                const std::function<QString(const QString&, const QString&)>& askFile,
                const ReportDocumentInfo& info, Factory factory, QString* written = nullptr);
}  // namespace ReportRun
