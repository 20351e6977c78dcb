#pragma once
// The printed reports on the command line: the same engine and settings as the windows.
#include "cli/CliContext.h"
#include "core/report/ReportOutput.h"
#include "core/report/ReportSettings.h"

class TableReport;

// The report settings of Config.ini in the settings folder.
ReportSettings CliReportSettings();
// Writes the report to the files of --pdf and --html (either or both); returns the exit code.
int WriteReportFiles(const CliContext& ctx, TableReport& report, const ReportDocumentInfo& info);
