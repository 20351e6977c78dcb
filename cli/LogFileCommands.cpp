#include "Commands.h"
#include "ExitCode.h"

int RunInfo(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunRows(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunConvert(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunExport(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunImportTestdata(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunMerge(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}
