#pragma once
// The stops of one turbine as intervals in time, each put down to its cause, for the timeline
// chart: the pairs the downtime walk makes, and the stops it assumes at the start of the log.
#include <QDateTime>
#include <array>
#include <vector>

#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/EventListColumn.h"

// The seven cause columns in the order of the result list, then manual stops and stops whose
// cause the log does not tell (they count in the total only).
enum class StopCause : int {
    Schattenwurf,
    Fledermausschutz,
    Vogelschutz,
    Abschaltkalender,
    Lastmanagement,
    Schallschutz,
    Sektorabschaltung,
    Manuell,
    Unbekannt,
};
inline constexpr int StopCauseCount = 9;
inline constexpr int CauseColumnCount = 7;  // the first seven causes have a column of their own

struct StopInterval {
    double From = 0;  // moments: days since 30.12.1899 and the fraction of the day
    double To = 0;
    StopCause Cause = StopCause::Unbekannt;
    bool Assumed = false;  // begins at an assumed stop at midnight of the first day
    bool operator==(const StopInterval&) const = default;
};

namespace DowntimeTimeline {

// The stop intervals of a turbine's list as the calculation left it (assumed events first), in
// order of their beginning.
std::vector<StopInterval> Of(const DowntimeList& liste);

// The period every turbine's time line spans, in the window and in the report alike: from the
// earliest to the latest event of all turbines (assumed stops included), at least one day.
struct TimelineSpan {
    double From = 0;
    double To = 1;
};
TimelineSpan Span(const DowntimeResult& result);

// The moment as a date and time (local time, no time zone shift).
QDateTime DateTimeOf(double moment);

// The colour of a cause in the charts.
MarkColour CauseColour(StopCause cause);

// The seconds of a cause column of a turbine's figures.
qint64 CauseSeconds(const TStandzeitSumme& summe, StopCause cause);

// The seconds of every lane of a turbine, as the stacked bars and their legend show them: the
// seven cause columns of its figures, then its manual stops and its stops of unknown cause
// from its time line.
std::array<qint64, StopCauseCount> LaneSeconds(const DowntimeList& liste);

// Whether the lanes of a turbine add up to more than its holding time: its causes overlapped,
// each counts the common time.
bool CausesOverlap(const DowntimeList& liste);

}  // namespace DowntimeTimeline
