#pragma once
// "--filter TEXT" and "--sort COLUMN[:desc]": the rows of a table that the window shows for the
// filter text of its filter bar and a click on a column's header, in the window's order. The
// column is named by a caption of any language or by its field name.
#include <optional>
#include <vector>

#include "cli/CliContext.h"

class LogTable;

struct RowSelection {
    std::vector<qsizetype> rows;  // table rows in display order
    bool allRows = true;          // neither filter nor sort: every row in table order
    QString filterText;           // the filter as the bar shows it in the command's language
};

// The two option names, for the commands' lists of allowed options.
QStringList RowSelectionOptions();
// Reports a bad filter text or column on stderr and gives nothing (exit code ExitUsage).
std::optional<RowSelection> SelectRows(const CliContext& ctx, const LogTable& table);
