/*
 * Prints a report or writes it as PDF or HTML while a progress window is shown, and tells the user
 * about failures. Print, Pdf and Html each wrap their output call in a work function and pass it
 * to Run, which handles cursor, progress window and error message alike for them. The report is
 * created by the factory inside the work function, not while the job is being prepared. ExportFile
 * sits on top: it asks for the path, picks the format and remembers the path after success.
 */
#include "gui/report/ReportRun.h"

#include <QApplication>
#include <QPrinter>

#include "core/app/TranslationTable.h"
#include "core/report/TableReport.h"
#include "gui/report/TBerichtProgressForm.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"

namespace {

ReportOutcome Run(QWidget* parent, const TranslationTable& texts, bool printer,
                  TBerichtProgressForm::Work work) {
    // Override cursors are stacked, so this one needs the matching restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportOutcome outcome;
    {
        // The inner block destroys the progress window before an error message can open.
        TBerichtProgressForm progress(texts.Language(), std::move(work), parent);
        outcome = progress.Run();
    }
    QApplication::restoreOverrideCursor();
    // An empty key means there is nothing to report. Printing has one text for both failures, a
    // file export tells "cannot create" from "write failed".
    QString key;
    if (outcome == ReportOutcome::CannotCreate)
        key = printer ? QStringLiteral("strMsg_3") : QStringLiteral("strMsg_1");
    if (outcome == ReportOutcome::WriteFailed)
        key = printer ? QStringLiteral("strMsg_3") : QStringLiteral("strMsg_2");
    if (!key.isEmpty())
        MessageDialog::ShowKeys(parent, texts, QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), key);
    return outcome;
}

}  // namespace

namespace ReportRun {

ReportOutcome Print(QWidget* parent, const TranslationTable& texts, const QString& printerName,
                    int copies, const ReportDocumentInfo& info, Factory factory) {
    // QPrinter cannot be copied, so the work function shares ownership and keeps it alive for as
    // long as it needs it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(printerName);
    // An unusable printer is reported here, before a progress window appears.
    if (!printer->isValid()) {
        MessageDialog::ShowKeys(parent, texts, QMessageBox::Critical,
                                QStringLiteral("strCaption_1"), QStringLiteral("strMsg_3"));
        return ReportOutcome::CannotCreate;
    }
    printer->setCopyCount(copies);
    // Puts the origin at the corner of the paper instead of the printable area.
    printer->setFullPage(true);
    printer->setDocName(info.title);
    printer->setCreator(info.creator);
    return Run(parent, texts, true, [printer, factory](const ReportJob& job) {
        const auto report = factory();
        return ReportOutput::PaintPages(*report, *printer, job);
    });
}

ReportOutcome Pdf(QWidget* parent, const TranslationTable& texts, const QString& path,
                  const ReportDocumentInfo& info, Factory factory) {
    return Run(parent, texts, false, [path, info, factory](const ReportJob& job) {
        const auto report = factory();
        return ReportOutput::WritePdf(*report, path, info, job);
    });
}

ReportOutcome Html(QWidget* parent, const TranslationTable& texts, const QString& path,
                   const ReportDocumentInfo& info, Factory factory) {
    // Looked up beforehand and captured by value, so the work function does not need `texts`.
    const QStringList titles = ReportOutput::HtmlNavigationTitles(texts.Language());
    return Run(parent, texts, false, [path, info, titles, factory](const ReportJob& job) {
        const auto report = factory();
        return ReportOutput::WriteHtml(*report, path, info, titles, job);
    });
}

bool ExportFile(QWidget* parent, const TranslationTable& texts, FileKind kind,
                const std::function<QString(const QString&, const QString&)>& askFile,
                const ReportDocumentInfo& info, Factory factory, QString* written) {
    // Cleared first, so it stays empty after a cancelled or failed export.
    if (written) written->clear();
    const bool pdf = kind == FileKind::Pdf;
    const QString path = pdf ? askFile(QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"))
                             : askFile(QStringLiteral("HTML (*.html)"), QStringLiteral("html"));
    if (path.isEmpty()) return false;
    const ReportOutcome outcome = pdf ? Pdf(parent, texts, path, info, std::move(factory))
                                      : Html(parent, texts, path, info, std::move(factory));
    if (outcome == ReportOutcome::Written) {
        FileDialog::Remember(path);
        if (written) *written = path;
    }
    // True says that a file was chosen, not that it was written; Run has already reported a
    // failure to create or write it. Callers that need success must look at `written`.
    return true;
}

}  // namespace ReportRun
