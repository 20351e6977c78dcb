#include "core/statistics/ShadowStatistics.h"

#include <algorithm>
#include <optional>

#include "core/app/StopRequest.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"
#include "core/statistics/EventListCollector.h"
#include "core/statistics/StatisticsPeriod.h"

QString TEreignis::JahreszaehlerText() const {
    return FormatCounter(Jahreszaehler);
}

size_t ShadowResult::MemoryBytes() const {
    size_t bytes = Lists.capacity() * sizeof(ShadowList);
    for (const ShadowList& liste : Lists) bytes += liste.Events.capacity() * sizeof(TEreignis);
    return bytes;
}

bool ShadowStatistics::IsShadowEvent(int code) {
    switch (code) {
        case 1:
        case 2:
        case 7:
        case 22:
        case 23:
        case 24:
        case 25:
        case 30:
            return true;
        default:
            return false;
    }
}

namespace {

// A shadow event of a row, or nothing when the row is none. `skipped` tells a shadow event that
// cannot be placed (no IO), timed (no date or time) or counted: the counter text is the counter
// in hours:minutes:seconds, so a Null counter has none and a negative one reads as no counter.
std::optional<TEreignis> ShadowEvent(const LogTable& table, qsizetype row, bool& skipped) {
    skipped = false;
    const std::optional<int> code = table.Int(row, LogField::HiddenEreignis);
    if (!code || !ShadowStatistics::IsShadowEvent(*code)) return std::nullopt;
    const std::optional<int> io = table.Int(row, LogField::IO);
    const std::optional<QDate> datum = table.Datum(row);
    const std::optional<int> uhrzeit = table.Uhrzeit(row);
    const std::optional<int> counter = table.Int(row, LogField::HiddenJahreszaehler);
    if (!io || !datum || !uhrzeit || !counter || *counter < 0) {
        skipped = true;
        return std::nullopt;
    }
    const std::optional<int> dayCounter = table.Int(row, LogField::HiddenTageszaehler);
    return TEreignis{table.Position(row),
                     *io,
                     *datum,
                     *uhrzeit,
                     *counter,
                     *code,
                     0,
                     dayCounter && *dayCounter >= 0 ? *dayCounter : -1};
}

}  // namespace

ShadowResult ShadowStatistics::Calculate(const LogTable& table, const std::vector<qsizetype>& rows,
                                         const StopRequest& stop,
                                         const StatisticsProgress::Callback& progress) {
    ShadowResult result;
    StatisticsProgress bar(progress);
    bar.SetMaximum(3 * table.RowCount());
    result.Period = StatisticsPeriod::Text(table, rows);

    qint64 counter = qint64(rows.size());
    const bool collected = EventListCollector::Collect(
        table, rows, stop, bar, ShadowEvent, [](const TEreignis& e) { return e.IO; },
        &ShadowList::IO, 0, 2, result.Lists, result.Skipped, counter);
    if (!collected) return result;
    result.Stage = StatisticsStage::Lists;
    if (stop.IsRequested()) return result;

    bar.SetMaximum(counter);
    for (ShadowList& liste : result.Lists) {
        // The first event counts with its whole counter; after a reset of the module's counter
        // (a smaller value, as at the turn of the year) the new value counts in full.
        qint64 previous = 0;
        qint64 total = 0;
        for (const TEreignis& e : liste.Events) {
            if (e.Jahreszaehler < previous) previous = 0;
            total += e.Jahreszaehler - previous;
            previous = e.Jahreszaehler;
            bar.Step();
        }
        liste.Total.Tatsaechlich = total;
        if (stop.IsRequested()) return result;
    }
    bar.Finish();
    result.Stage = StatisticsStage::Done;
    return result;
}
