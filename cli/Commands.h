#pragma once
// The commands of orvane4-cli. Each returns the process exit code.
#include "cli/CliContext.h"

// Log files (LogFileCommands.cpp)
int RunInfo(CliContext& ctx);
int RunRows(CliContext& ctx);
int RunConvert(CliContext& ctx);
int RunExport(CliContext& ctx);
int RunImportTestdata(CliContext& ctx);
int RunMerge(CliContext& ctx);
// Module dialogue (ModuleCommands.cpp)
int RunReadout(CliContext& ctx);
int RunOplog(CliContext& ctx);
// readout --addresses: every module of an address list
int RunFleetReadout(CliContext& ctx);
// Statistics (StatisticsCommands.cpp)
int RunStats(CliContext& ctx);
// Update check (UpdateCommands.cpp)
int RunUpdateCheck(CliContext& ctx);
// The fleet archive: add, modules, coverage, export, readout (ArchiveCommands.cpp)
int RunArchive(CliContext& ctx);
