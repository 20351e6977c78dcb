/*
 * Writes a report as PDF, as HTML or as both, depending on the options given, and turns the
 * outcomes into one exit code. Messages come from two tables: the command line's own for a
 * cancelled report and ReportTexts for files that could not be written.
 */
#include "cli/CliReport.h"

#include "cli/ExitCode.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/report/TableReport.h"

ReportSettings CliReportSettings() {
    return ReportSettings::Read(IniFile(ConfigFile::PathIn(ProgramDir())));
}

// Every output asked for is tried, so that a PDF that cannot be written does not hide whether
// the HTML pages were; the first failure gives the exit code.
int WriteReportFiles(const CliContext& ctx, TableReport& report, const ReportDocumentInfo& info) {
    ReportJob job;
    job.stop = &CliStopRequest();
    const QStringList titles = ReportOutput::HtmlNavigationTitles(ctx.language);
    TranslationTable reportTexts(QStringLiteral("ReportTexts"));
    reportTexts.SetLanguage(ctx.language);
    int exitCode = ExitSuccess;
    for (const char* format : {"pdf", "html"}) {
        const auto path = ctx.args.Value(QString::fromLatin1(format));
        if (!path) continue;
        QString reason;
        // Starts as the path asked for; WriteHtml() can replace it with the file that failed.
        QString failedFile = *path;
        const ReportOutcome outcome =
            format[0] == 'p'
                ? ReportOutput::WritePdf(report, *path, info, job, &reason)
                : ReportOutput::WriteHtml(report, *path, info, titles, job, &reason, &failedFile);
        const QString because = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
        switch (outcome) {
            case ReportOutcome::Written:
                break;
            case ReportOutcome::Cancelled:
                ctx.Error(ctx.Message(QStringLiteral("strReportCancelled"), {*path}));
                // A stop ends the loop at once, so HTML is not tried after a cancelled PDF.
                return ExitCancelled;
            case ReportOutcome::CannotCreate:
            case ReportOutcome::WriteFailed:
                ctx.Error(reportTexts.Lookup(outcome == ReportOutcome::CannotCreate
                                                 ? QStringLiteral("strMsg_1")
                                                 : QStringLiteral("strMsg_2")) +
                          QStringLiteral(" [") + failedFile + u']' + because);
                if (exitCode == ExitSuccess) exitCode = ExitCannotOpen;
                break;
        }
    }
    return exitCode;
}
