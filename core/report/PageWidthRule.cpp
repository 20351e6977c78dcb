/*
 * Keeps a column choice within the page width and converts it between flags, lists and the ini
 * file. The flags are indexed by the enum value, and all walks follow the table in
 * ReportColumns(), so results come out in page order.
 */
#include "core/report/PageWidthRule.h"

#include "core/app/IniFile.h"

namespace {
const QString Section = QStringLiteral("PrintRows");
}

namespace PageWidthRule {

// The default columns give 45 + 62 + 51 + 30 + 55 + 61 + 64 + 56 + 214 = 638.
int UsedWidth(const ReportColumnSet& checked) {
    int used = PositionWidth;
    for (const ReportColumnInfo& info : ReportColumns())
        if (checked[size_t(info.column)]) used += info.width;
    return used;
}

bool Enabled(const ReportColumnSet& checked, ReportColumn column) {
    return checked[size_t(column)] ||
           UsedWidth(checked) + ReportColumnInfoOf(column).width <= UsableWidth;
}

// The used width already counts the event column as 214, and 1259 is 1045 + 214. With the defaults
// it gets 1259 - 638 = 621.
int EventColumnWidth(const ReportColumnSet& checked) {
    return EventRest - UsedWidth(checked);
}

ReportColumnSet Admit(const ReportColumnSet& stored) {
    ReportColumnSet checked{};
    checked[size_t(ReportColumn::Datum)] = stored[size_t(ReportColumn::Datum)];
    checked[size_t(ReportColumn::Uhrzeit)] = stored[size_t(ReportColumn::Uhrzeit)];
    for (const ReportColumnInfo& info : ReportColumns()) {
        if (info.column == ReportColumn::Datum || info.column == ReportColumn::Uhrzeit) continue;
        // A column that does not fit is skipped, not the end of the walk. With all fifteen stored,
        // the first fourteen reach 897, and Ereignis with 214 would make 1111, so it is dropped.
        if (stored[size_t(info.column)] && UsedWidth(checked) + info.width <= UsableWidth)
            checked[size_t(info.column)] = true;
    }
    return checked;
}

ReportColumnSet Defaults() {
    return FromList(DefaultReportColumns());
}

ReportColumnSet FromList(const std::vector<ReportColumn>& columns) {
    ReportColumnSet checked{};
    for (ReportColumn column : columns) checked[size_t(column)] = true;
    return checked;
}

std::vector<ReportColumn> Checked(const ReportColumnSet& checked) {
    std::vector<ReportColumn> columns;
    for (const ReportColumnInfo& info : ReportColumns())
        if (checked[size_t(info.column)]) columns.push_back(info.column);
    return columns;
}

ReportColumnSet ReadPrintRows(const IniFile& ini) {
    ReportColumnSet stored{};
    for (const ReportColumnInfo& info : ReportColumns())
        stored[size_t(info.column)] =
            ini.ReadBool(Section, QString::fromLatin1(info.key), info.defaultOn);
    return Admit(stored);
}

void WritePrintRows(IniFile& ini, const ReportColumnSet& checked) {
    for (const ReportColumnInfo& info : ReportColumns())
        ini.WriteBool(Section, QString::fromLatin1(info.key), checked[size_t(info.column)]);
}

}  // namespace PageWidthRule
