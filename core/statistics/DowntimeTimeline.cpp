/*
 * Prepares the stops of a turbine for the timeline chart and its bars. Intervals are not stored
 * with the result but made again from the event list by a second downtime walk, while the cause
 * columns come from the totals already summed. The seconds per lane join both sources, and the
 * overlap test compares their sum with the total holding time.
 */
#include "core/statistics/DowntimeTimeline.h"

#include <algorithm>
#include <cmath>

#include "core/app/StopRequest.h"
#include "core/statistics/DowntimeWalk.h"
#include "core/statistics/StatisticsDuration.h"
#include "core/statistics/StatisticsProgress.h"

namespace DowntimeTimeline {

std::vector<StopInterval> Of(const DowntimeList& liste) {
    // Walk the collected events again without the assumed ones; the walk assumes them anew.
    std::vector<TStandzeitEreignis> events;
    // Works on a copy, since the walk writes marks and inserts assumed events into the list it is
    // given.
    events.reserve(liste.Events.size());
    for (const TStandzeitEreignis& e : liste.Events)
        if (e.Ereigniscode >= 0) events.push_back(e);
    TStandzeitSumme summe;
    StatisticsProgress progress({});
    StopRequest stop;
    std::vector<StopInterval> intervals;
    DowntimeWalk::Run(events, summe, progress, stop, &intervals);
    // The walk goes from the newest event to the oldest, so its intervals need sorting; those with
    // the same beginning keep the order in which the walk made them.
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const StopInterval& a, const StopInterval& b) { return a.From < b.From; });
    return intervals;
}

TimelineSpan Span(const DowntimeResult& result) {
    bool any = false;
    TimelineSpan span;
    for (const DowntimeList& liste : result.Lists)
        for (const TStandzeitEreignis& e : liste.Events) {
            const double m = StatisticsDuration::Moment(e.Datum.toJulianDay(), e.Uhrzeit);
            span.From = any ? std::min(span.From, m) : m;
            span.To = any ? std::max(span.To, m) : m;
            any = true;
        }
    // When all events fall on the same moment the span becomes one day, so its length is not zero;
    // without events the defaults 0 to 1 remain.
    if (span.To <= span.From) span.To = span.From + 1;
    return span;
}

QDateTime DateTimeOf(double moment) {
    const double day = std::floor(moment);
    // 30.12.1899 is Julian day 2415019.
    const QDate date = QDate::fromJulianDay(qint64(day) + 2415019);
    // A fraction just short of a whole day could round to 86400000 ms, which is no valid time of
    // day; it is held at 23:59:59.999.
    const qint64 ms = std::clamp<qint64>(std::llround((moment - day) * 86400000.0), 0, 86399999);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

MarkColour CauseColour(StopCause cause) {
    switch (cause) {
        case StopCause::Schattenwurf:
            return {230, 159, 0};
        case StopCause::Fledermausschutz:
            return {86, 80, 160};
        case StopCause::Vogelschutz:
            return {0, 158, 115};
        case StopCause::Abschaltkalender:
            return {86, 180, 233};
        case StopCause::Lastmanagement:
            return {213, 94, 0};
        case StopCause::Schallschutz:
            return {204, 121, 167};
        case StopCause::Sektorabschaltung:
            return {0, 114, 178};
        case StopCause::Manuell:
            return {120, 120, 120};
        case StopCause::Unbekannt:
            return {190, 190, 190};
    }
    return {0, 0, 0};
}

qint64 CauseSeconds(const TStandzeitSumme& summe, StopCause cause) {
    switch (cause) {
        case StopCause::Schattenwurf:
            return summe.Schattenwurf;
        case StopCause::Fledermausschutz:
            return summe.Fledermausschutz;
        case StopCause::Vogelschutz:
            return summe.Vogelschutz;
        case StopCause::Abschaltkalender:
            return summe.Abschaltkalender;
        case StopCause::Lastmanagement:
            return summe.Lastmanagement;
        case StopCause::Schallschutz:
            return summe.Schallschutz;
        case StopCause::Sektorabschaltung:
            return summe.Sektorabschaltung;
        // These two have no figure of their own, so 0 does not mean that no such stop occurred.
        case StopCause::Manuell:
        case StopCause::Unbekannt:
            return 0;
    }
    return 0;
}

std::array<qint64, StopCauseCount> LaneSeconds(const DowntimeList& liste) {
    std::array<qint64, StopCauseCount> seconds{};
    // Relies on the seven column causes coming first in StopCause, numbered from 0.
    for (int c = 0; c < CauseColumnCount; ++c)
        seconds[size_t(c)] = CauseSeconds(liste.Total, StopCause(c));
    // Manual stops and stops of unknown cause have no column: their time is that of their
    // intervals.
    for (const StopInterval& stop : Of(liste))
        if (int(stop.Cause) >= CauseColumnCount)
            seconds[size_t(stop.Cause)] += StatisticsDuration::Seconds(stop.From, stop.To);
    return seconds;
}

bool CausesOverlap(const DowntimeList& liste) {
    qint64 sum = 0;
    for (qint64 seconds : LaneSeconds(liste)) sum += seconds;
    // Shadow from 8 to 10 and noise from 9 to 11 give lanes of 7200 s each, 14400 s together,
    // against a total of 10800 s for 8 to 11, so the causes overlap.
    return sum > liste.Total.Gesamt;
}

}  // namespace DowntimeTimeline
