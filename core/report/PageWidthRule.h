#pragma once
// Which report columns are chosen, and the page-width rule: the position column (45) plus the
// chosen columns (the event column counted as 214) must stay within 1045 report units. A chosen
// column can always be dropped; a column can be added only while it still fits. The choice is
// kept in section "PrintRows" of Config.ini.
#include <array>
#include <vector>

#include "core/report/ReportColumn.h"

class IniFile;

using ReportColumnSet = std::array<bool, ReportColumnCount>;

namespace PageWidthRule {
inline constexpr int PositionWidth = 45;
inline constexpr int UsableWidth = 1045;
// The event column takes what the others leave: 1259 minus the used width.
inline constexpr int EventRest = 1259;

int UsedWidth(const ReportColumnSet& checked);
// A checked column is always enabled; an unchecked one while it still fits.
bool Enabled(const ReportColumnSet& checked, ReportColumn column);
// Width of the event column on the page.
int EventColumnWidth(const ReportColumnSet& checked);
// The choice on opening: "Datum" and "Uhrzeit" as stored, then each further stored column in
// page order only while it fits.
ReportColumnSet Admit(const ReportColumnSet& stored);
ReportColumnSet Defaults();
ReportColumnSet FromList(const std::vector<ReportColumn>& columns);
std::vector<ReportColumn> Checked(const ReportColumnSet& checked);

// Section "PrintRows": a missing key gives the column's default; the rule is applied.
ReportColumnSet ReadPrintRows(const IniFile& ini);
// All fifteen keys as "1" or "0".
void WritePrintRows(IniFile& ini, const ReportColumnSet& checked);
}  // namespace PageWidthRule
