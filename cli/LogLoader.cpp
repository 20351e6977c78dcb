#include "cli/LogLoader.h"

#include "cli/ExitCode.h"
#include "core/files/ReadableFile.h"
#include "core/logfile/LogFileFormat.h"

namespace {
QString Text(const CliContext& ctx, const char* table, const QString& key,
             const QStringList& values = {}) {
    return ctx.TableText(table, key, values);
}
}  // namespace

int LoadLog(const CliContext& ctx, const QString& path, LoadedLog& loaded) {
    // The program loads no rows from an unknown kind of file; a script would then write an empty
    // log or CSV over a good one, so the command line refuses it. A file that cannot be opened
    // at all is left to the loader, which says so.
    if (LogFileKindOf(path) == LogFileKind::Unknown && CheckReadableFile(path).ok) {
        ctx.Error(Text(ctx, "CliLogFile", QStringLiteral("strUnknownKind"), {path}));
        return ExitNotALogFile;
    }
    LoadOptions options;
    options.stop = &CliStopRequest();
    loaded.result = LoadLogFile(path, loaded.table, loaded.identity, ctx.logTexts, options);
    const QString where = QStringLiteral(" [") + path + u']';
    switch (loaded.result.outcome) {
        case LoadOutcome::Complete:
            return ExitSuccess;
        case LoadOutcome::CannotOpen:
            ctx.Error(Text(ctx, "LoadTexts", loaded.result.messageKey) + where);
            return ExitCannotOpen;
        case LoadOutcome::NotALogFile:
            ctx.Error(Text(ctx, "CliLogFile", QStringLiteral("strNotALogFile"), {path}));
            return ExitNotALogFile;
        case LoadOutcome::ChecksumDiffers:
        case LoadOutcome::ChecksumUnreadable:
            ctx.Error(Text(ctx, "LoadTexts", loaded.result.messageKey) + where);
            return ExitChecksum;
        case LoadOutcome::Cancelled:
            break;
    }
    ctx.Error(Text(ctx, "CliLogFile", QStringLiteral("strCancelled")));
    return ExitCancelled;
}
