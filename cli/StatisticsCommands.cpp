#include "Commands.h"
#include "ExitCode.h"

int RunStats(CliContext& ctx) {
    ctx.Error(ctx.Message(QStringLiteral("strNotAvailable")));
    return ExitUsage;
}
