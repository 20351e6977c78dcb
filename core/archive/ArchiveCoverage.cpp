/*
 * Turns day ranges into an ordered list of covered and uncovered runs and counts the days of the
 * uncovered ones.
 */
#include "core/archive/ArchiveCoverage.h"

#include <algorithm>

namespace ArchiveCoverage {

QList<ArchiveDayRun> Runs(QList<std::pair<qint64, qint64>> ranges, qint64 first, qint64 last) {
    QList<ArchiveDayRun> runs;
    if (last < first) return runs;
    std::sort(ranges.begin(), ranges.end());
    auto append = [&runs](qint64 from, qint64 to, bool covered) {
        if (to < from) return;
        if (!runs.isEmpty() && runs.last().covered == covered &&
            runs.last().to.toJulianDay() + 1 == from) {
            runs.last().to = QDate::fromJulianDay(to);
            return;
        }
        runs.append({QDate::fromJulianDay(from), QDate::fromJulianDay(to), covered});
    };
    qint64 day = first;  // the first day not yet placed in a run
    // Between 10 and 20 the ranges 12..14 and 13..16 give 10..11 uncovered, 12..14 covered, then
    // 15..16, which append joins to the run before; the last call adds 17..20 uncovered.
    for (const auto& [from, to] : ranges) {
        if (to < day) continue;
        if (from > last) break;
        append(day, std::min(from - 1, last), false);
        append(std::max(from, day), std::min(to, last), true);
        day = std::max(day, to + 1);
        if (day > last) break;
    }
    append(day, last, false);
    return runs;
}

qint64 GapDays(const QList<ArchiveDayRun>& runs) {
    qint64 days = 0;
    for (const ArchiveDayRun& run : runs)
        if (!run.covered) days += run.to.toJulianDay() - run.from.toJulianDay() + 1;
    // Both ends count: 10..11 is 2 days.
    return days;
}

}  // namespace ArchiveCoverage
