#pragma once
// Gathers the statistics events of the shown rows into one list per receptor or turbine: lists
// in the order the numbers are first met, events in row order, then the lists sorted stably by
// number. Rows are counted first, so every list holds its events without spare capacity.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/statistics/ListIndex.h"
#include "core/statistics/StatisticsProgress.h"

namespace EventListCollector {

// `eventOf(table, row, skipped)` gives the row's event or nothing (with `skipped` set for an
// event that cannot be placed or timed); `numberOf(event)` its receptor or turbine number;
// `number` the list's member that holds it. Each collected event adds `stepsPerEvent` to
// `nextSteps` (the progress of the following phase). Returns false when stopped; the lists are
// then empty and `skippedCount` is 0.
template <typename Liste, typename EventOf, typename NumberOf>
bool Collect(const LogTable& table, const std::vector<qsizetype>& rows, const StopRequest& stop,
             StatisticsProgress& bar, EventOf eventOf, NumberOf numberOf, int Liste::*number,
             size_t extraCapacity, qint64 stepsPerEvent, std::vector<Liste>& listen,
             qint64& skippedCount, qint64& nextSteps) {
    ListIndex index;
    std::vector<qsizetype> counts;
    bool skipped = false;
    for (qsizetype row : rows) {
        if (stop.IsRequested()) return false;
        if (const auto e = eventOf(table, row, skipped)) {
            const int i = index.Find(numberOf(*e));
            if (i == int(counts.size())) counts.push_back(0);
            ++counts[size_t(i)];
        }
    }
    listen.resize(counts.size());
    for (size_t i = 0; i < counts.size(); ++i)
        listen[i].Events.reserve(size_t(counts[i]) + extraCapacity);

    index.Clear();
    for (qsizetype row : rows) {
        if (const auto e = eventOf(table, row, skipped)) {
            Liste& liste = listen[size_t(index.Find(numberOf(*e)))];
            liste.*number = numberOf(*e);
            liste.Events.push_back(*e);
            nextSteps += stepsPerEvent;
        } else if (skipped) {
            ++skippedCount;
        }
        if (stop.IsRequested()) {
            listen.clear();
            skippedCount = 0;
            return false;
        }
        bar.Step();
    }
    std::stable_sort(listen.begin(), listen.end(),
                     [number](const Liste& a, const Liste& b) { return a.*number < b.*number; });
    return true;
}

}  // namespace EventListCollector
