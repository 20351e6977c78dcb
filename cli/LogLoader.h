#pragma once
// Loading a log file for a command, as the program loads it: failures are reported on stderr
// in the command's language and give the command's exit code.
#include "cli/CliContext.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileReader.h"

struct LoadedLog {
    LogTable table;
    ModuleIdentity identity;
    LoadResult result;
};

// ExitSuccess, or the exit code of the outcome after its message. A checksum that differs
// keeps the rows read (ExitChecksum); the caller decides whether to go on.
int LoadLog(const CliContext& ctx, const QString& path, LoadedLog& loaded);
