/*
 * Turns the collected shadow events into days and years measured against the limits. Compute runs
 * Receptor once per list, which sums the counter advances by day, sorts the days and only then
 * builds the years from them. RunningTotals later relies on that date order.
 */
#include "core/statistics/ShadowCompliance.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

namespace {

ReceptorCompliance Receptor(const ShadowList& liste, const ComplianceLimits& limits) {
    ReceptorCompliance out;
    out.IO = liste.IO;
    // Events mostly come day by day; the map is asked only when the day changes.
    std::unordered_map<qint64, size_t> dayIndex;
    qint64 lastDay = std::numeric_limits<qint64>::min();
    size_t last = 0;
    qint64 previous = 0;
    for (const TEreignis& e : liste.Events) {
        const qint64 julian = e.Datum.toJulianDay();
        if (julian != lastDay) {
            auto [it, added] = dayIndex.try_emplace(julian, out.Days.size());
            if (added) out.Days.push_back({e.Datum, 0, std::nullopt, false});
            lastDay = julian;
            last = it->second;
        }
        // The day is found by index because push_back may move the elements; the reference is
        // taken only after any insertion.
        ShadowDay& day = out.Days[last];
        // The same rule as the total: a smaller counter is a reset, the new value counts in full.
        if (e.Jahreszaehler < previous) previous = 0;
        // Counters 100, 160, 40 add 100, 60 and 40. `previous` carries over from day to day, so an
        // advance across midnight belongs to the day of the later event.
        day.Seconds += e.Jahreszaehler - previous;
        previous = e.Jahreszaehler;
        // A counter of -1 means the row had none, so a day without readings keeps an empty maximum
        // instead of -1.
        if (e.Tageszaehler >= 0 && (!day.DayCounterMax || e.Tageszaehler > *day.DayCounterMax))
            day.DayCounterMax = e.Tageszaehler;
    }
    std::sort(out.Days.begin(), out.Days.end(),
              [](const ShadowDay& a, const ShadowDay& b) { return a.Date < b.Date; });
    for (ShadowDay& day : out.Days) {
        // The limit itself is still allowed: with the default, 1800 seconds pass and 1801 do not.
        day.OverLimit = day.Seconds > limits.DaySeconds;
        if (day.OverLimit) ++out.OverLimitDays;
        // Since the days are sorted, comparing with the last year is enough to give each year one
        // entry.
        if (out.Years.empty() || out.Years.back().Year != day.Date.year())
            out.Years.push_back({day.Date.year(), 0, false});
        out.Years.back().Seconds += day.Seconds;
    }
    for (ShadowYear& year : out.Years) year.OverLimit = year.Seconds > limits.YearSeconds;
    return out;
}

}  // namespace

std::vector<RunningTotal> ReceptorCompliance::RunningTotals(int year) const {
    std::vector<RunningTotal> points;
    qint64 sum = 0;
    for (const ShadowDay& day : Days) {
        if (day.Date.year() != year) continue;
        sum += day.Seconds;
        points.push_back({day.Date, sum});
    }
    return points;
}

std::vector<int> ShadowCompliance::YearsCovered() const {
    std::set<int> years;
    for (const ReceptorCompliance& r : Receptors)
        for (const ShadowYear& y : r.Years) years.insert(y.Year);
    return {years.begin(), years.end()};
}

ShadowCompliance ShadowCompliance::Compute(const ShadowResult& result,
                                           const ComplianceLimits& limits) {
    ShadowCompliance out;
    out.Limits = limits;
    out.Receptors.reserve(result.Lists.size());
    for (const ShadowList& liste : result.Lists) out.Receptors.push_back(Receptor(liste, limits));
    return out;
}
