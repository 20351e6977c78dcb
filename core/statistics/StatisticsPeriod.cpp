/*
 * Builds the period text by searching the rows from both ends for a date.
 */
#include "core/statistics/StatisticsPeriod.h"

#include "core/app/Formats.h"
#include "core/log/LogTable.h"

namespace StatisticsPeriod {

QString Text(const LogTable& table, const std::vector<qsizetype>& rows) {
    std::optional<QDate> first, last;
    for (auto it = rows.begin(); it != rows.end() && !first; ++it) first = table.Datum(*it);
    for (auto it = rows.rbegin(); it != rows.rend() && !last; ++it) last = table.Datum(*it);
    // Order decides, not the calendar: the dates are those of the outermost dated rows, not the
    // smallest and largest.
    if (!first || !last) return {};
    if (*first == *last) return Formats::FormatDate(*first);
    return Formats::FormatDate(*first) + QStringLiteral(" - ") + Formats::FormatDate(*last);
}

}  // namespace StatisticsPeriod
