#include "Commands.h"
#include "ExitCode.h"

int RunReadout(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}

int RunOplog(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}
