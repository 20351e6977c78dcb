#include "cli/CliReport.h"

#include "cli/ExitCode.h"
#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/report/TableReport.h"

ReportSettings CliReportSettings() {
    return ReportSettings::Read(IniFile(ConfigFile::PathIn(ProgramDir())));
}

int WriteReportFiles(const CliContext& ctx, TableReport& report, const ReportDocumentInfo& info) {
    ReportJob job;
    job.cancel = &CliStopRequest();
    const QStringList titles = ReportOutput::HtmlNavigationTitles(ctx.language);
    TranslationTable dialog(QStringLiteral("TDruckenForm"));
    dialog.SetLanguage(ctx.language);
    for (const char* format : {"pdf", "html"}) {
        const auto path = ctx.args.Value(QString::fromLatin1(format));
        if (!path) continue;
        QString reason;
        const ReportOutcome outcome =
            format[0] == 'p' ? ReportOutput::WritePdf(report, *path, info, job, &reason)
                             : ReportOutput::WriteHtml(report, *path, info, titles, job, &reason);
        const QString because = reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')';
        switch (outcome) {
            case ReportOutcome::Written:
                break;
            case ReportOutcome::Cancelled:
                return ExitCancelled;
            case ReportOutcome::CannotCreate:
                ctx.Error(dialog.Lookup(QStringLiteral("strMsg_1")) + QStringLiteral(" [") + *path +
                          u']' + because);
                return ExitCannotOpen;
            case ReportOutcome::WriteFailed:
                ctx.Error(dialog.Lookup(QStringLiteral("strMsg_2")) + QStringLiteral(" [") + *path +
                          u']' + because);
                return ExitCannotOpen;
        }
    }
    return ExitSuccess;
}
