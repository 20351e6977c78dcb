/*
 * Builds the downtime result in two stages: it collects the downtime events of the given rows into
 * one list per turbine, then walks each list to pair stops with starts and sum the durations. The
 * result's stage moves on as each part completes, so a caller that requested a stop can tell how
 * far the figures go.
 */
#include "core/statistics/DowntimeStatistics.h"

#include <algorithm>
#include <optional>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/statistics/DowntimeWalk.h"
#include "core/statistics/EventListCollector.h"
#include "core/statistics/StatisticsPeriod.h"

size_t DowntimeResult::MemoryBytes() const {
    // Counts reserved capacity rather than used size, as the lists hold spare room for assumed
    // events; the period text is left out.
    size_t bytes = Lists.capacity() * sizeof(DowntimeList);
    for (const DowntimeList& liste : Lists)
        bytes += liste.Events.capacity() * sizeof(TStandzeitEreignis);
    return bytes;
}

// Each code here has a role in the downtime walk; one added only here would be collected but get
// no role there, and so keep the mark Collected.
bool DowntimeStatistics::IsDowntimeEvent(int code) {
    switch (code) {
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 28:
        case 29:
        case 35:
        case 36:
        case 37:
        case 86:
        case 87:
            return true;
        default:
            return false;
    }
}

namespace {

// A downtime event of a row, or nothing when the row is none. `skipped` tells a downtime event
// that cannot be placed (no WEA) or timed (no date or time).
std::optional<TStandzeitEreignis> DowntimeEvent(const LogTable& table, qsizetype row,
                                                bool& skipped) {
    skipped = false;
    const std::optional<int> code = table.Int(row, LogField::HiddenEreignis);
    // Tested before the other fields, so a row with another event or no code is not reported as
    // skipped.
    if (!code || !DowntimeStatistics::IsDowntimeEvent(*code)) return std::nullopt;
    const std::optional<int> wea = table.Int(row, LogField::WEA);
    const std::optional<QDate> datum = table.Datum(row);
    const std::optional<int> uhrzeit = table.Uhrzeit(row);
    if (!wea || !datum || !uhrzeit) {
        skipped = true;
        return std::nullopt;
    }
    return TStandzeitEreignis{table.Position(row),          *wea, *datum, *uhrzeit, *code,
                              TStandzeitEreignis::Collected};
}

}  // namespace

DowntimeResult DowntimeStatistics::Calculate(const LogTable& table,
                                             const std::vector<qsizetype>& rows,
                                             const StopRequest& stop,
                                             const StatisticsProgress::Callback& progress) {
    DowntimeResult result;
    StatisticsProgress bar(progress);
    bar.SetMaximum(2 * table.RowCount());
    result.Period = StatisticsPeriod::Text(table, rows);

    // Each list keeps room for the events the walk may assume at its end.
    qint64 counter = qint64(rows.size());
    const bool collected = EventListCollector::Collect(
        table, rows, stop, bar, DowntimeEvent, [](const TStandzeitEreignis& e) { return e.WEA; },
        &DowntimeList::WEA, DowntimeWalk::MaxAssumed, 1, result.Lists, result.Skipped, counter);
    if (!collected) return result;
    result.Stage = StatisticsStage::Lists;
    if (stop.IsRequested()) return result;

    bar.SetMaximum(counter);
    for (DowntimeList& liste : result.Lists) {
        // A stop here leaves the stage at Lists: earlier lists are complete, this one may be
        // partly summed, and later ones have no figures yet.
        if (!DowntimeWalk::Run(liste.Events, liste.Total, bar, stop)) return result;
    }
    bar.Finish();
    result.Stage = StatisticsStage::Done;
    return result;
}
