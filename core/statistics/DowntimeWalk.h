#pragma once
// The pairing of one turbine's downtime events. The events are walked from the last to the
// first, so that a start is met before the stop that preceded it; each stop pairs with the start
// waiting for it, its time goes to its cause's column and to the total, and every event gets its
// mark. Where the log begins while the turbine already stood, stops at midnight of the first day
// are assumed and put at the front of the list.
#include <vector>

#include "core/statistics/DowntimeStatistics.h"

class StopRequest;
class StatisticsProgress;
struct StopInterval;

class DowntimeWalk {
public:
    // At most this many events are assumed per turbine (codes -1 to -9).
    static constexpr int MaxAssumed = 9;

    // Walks `events` (one turbine, in the order of the rows), sets their marks, adds to `summe`
    // and inserts the assumed events. Returns false when a stop was requested on the way.
    // With `intervals`, every pair and every assumed stop is added to it as an interval.
    static bool Run(std::vector<TStandzeitEreignis>& events, TStandzeitSumme& summe,
                    StatisticsProgress& progress, const StopRequest& stop,
                    std::vector<StopInterval>* intervals = nullptr);
};
