#include "core/statistics/DowntimeWalk.h"

#include <array>

#include "core/app/StopRequest.h"
#include "core/statistics/DowntimeTimeline.h"
#include "core/statistics/StatisticsDuration.h"
#include "core/statistics/StatisticsProgress.h"

namespace {

// The causes of a stop, in the order of their assumed events (-2 to -9).
enum Cause : int {
    Shadow,
    Calendar,
    Load,
    Bat,
    Noise,
    Manual,
    Sector,
    Bird,
    CauseCount,
};

using Column = qint64 TStandzeitSumme::*;

// The cause of the charts for each cause of the walk.
constexpr std::array<StopCause, CauseCount> ChartCause = {
    StopCause::Schattenwurf,      StopCause::Abschaltkalender, StopCause::Lastmanagement,
    StopCause::Fledermausschutz,  StopCause::Schallschutz,     StopCause::Manuell,
    StopCause::Sektorabschaltung, StopCause::Vogelschutz,
};

// The column of each cause; the manual cause has none.
constexpr std::array<Column, CauseCount> CauseColumn = {
    &TStandzeitSumme::Schattenwurf,      &TStandzeitSumme::Abschaltkalender,
    &TStandzeitSumme::Lastmanagement,    &TStandzeitSumme::Fledermausschutz,
    &TStandzeitSumme::Schallschutz,      nullptr,
    &TStandzeitSumme::Sektorabschaltung, &TStandzeitSumme::Vogelschutz,
};

enum class Role { None, GenericStart, CauseStart, GenericStop, CauseStop, EitherStop };

struct CodeRole {
    Role role;
    Cause cause;               // of a cause start or stop, and of 20, 28, 29
    Column column;             // of a generic stop, and of 20, 28, 29 when they pair generically
    std::array<int, 2> stops;  // the stops a cause start waits for (0 = none)
};

// The role of a downtime code; None for any other code.
CodeRole RoleOf(int code) {
    switch (code) {
        case 5:
            return {Role::GenericStart, Shadow, nullptr, {0, 0}};
        case 35:
            return {Role::CauseStart, Shadow, nullptr, {28, 29}};
        case 21:
            return {Role::CauseStart, Calendar, nullptr, {20, 0}};
        case 19:
            return {Role::CauseStart, Load, nullptr, {18, 0}};
        case 17:
            return {Role::CauseStart, Bat, nullptr, {16, 0}};
        case 13:
            return {Role::CauseStart, Noise, nullptr, {12, 0}};
        case 10:
            return {Role::CauseStart, Manual, nullptr, {6, 0}};
        case 37:
            return {Role::CauseStart, Sector, nullptr, {36, 0}};
        case 87:
            return {Role::CauseStart, Bird, nullptr, {86, 0}};
        case 3:
            return {Role::GenericStop, Shadow, &TStandzeitSumme::Schattenwurf, {0, 0}};
        case 9:
            return {Role::GenericStop, Bat, &TStandzeitSumme::Fledermausschutz, {0, 0}};
        case 8:
            return {Role::GenericStop, Noise, &TStandzeitSumme::Schallschutz, {0, 0}};
        case 20:
            return {Role::EitherStop, Calendar, &TStandzeitSumme::Abschaltkalender, {0, 0}};
        case 28:
        case 29:
            return {Role::EitherStop, Shadow, &TStandzeitSumme::Schattenwurf, {0, 0}};
        case 18:
            return {Role::CauseStop, Load, nullptr, {0, 0}};
        case 16:
            return {Role::CauseStop, Bat, nullptr, {0, 0}};
        case 12:
            return {Role::CauseStop, Noise, nullptr, {0, 0}};
        case 6:
            return {Role::CauseStop, Manual, nullptr, {0, 0}};
        case 36:
            return {Role::CauseStop, Sector, nullptr, {0, 0}};
        case 86:
            return {Role::CauseStop, Bird, nullptr, {0, 0}};
        default:
            return {Role::None, Shadow, nullptr, {0, 0}};
    }
}

// The stops that a Start WEA waits for.
constexpr std::array<int, 6> GenericStops = {3, 9, 8, 20, 28, 29};

class Walker {
public:
    Walker(TStandzeitSumme& summe, std::vector<StopInterval>* intervals)
        : summe_(summe), intervals_(intervals) {
        causeStart_.fill(StatisticsDuration::InitialMoment);
    }

    void Visit(TStandzeitEreignis& e) {
        const double moment = StatisticsDuration::Moment(e.Datum.toJulianDay(), e.Uhrzeit);
        const CodeRole role = RoleOf(e.Ereigniscode);
        switch (role.role) {
            case Role::GenericStart:
                genericStart_ = moment;
                for (int code : GenericStops) {
                    pending_[size_t(code)] = true;
                    setByGenericStart_[size_t(code)] = true;
                }
                genericLatest_ = true;
                causeSeen_ = false;
                e.Markierung = TStandzeitEreignis::Paired;
                break;
            case Role::CauseStart:
                CauseStart(role, moment);
                e.Markierung = TStandzeitEreignis::Paired;
                break;
            case Role::GenericStop:
                GenericStop(e, role, moment);
                break;
            case Role::EitherStop:
                // 20, 28 and 29 are stops of a cause, or generic stops while the start met last
                // was a Start WEA. A flag that a Start WEA set and that a later cause start left
                // standing still belongs to the Start WEA: the stop pairs with it.
                if (genericLatest_ || (pending_[size_t(e.Ereigniscode)] &&
                                       setByGenericStart_[size_t(e.Ereigniscode)]))
                    GenericStop(e, role, moment);
                else
                    CauseStop(e, role, moment);
                break;
            case Role::CauseStop:
                CauseStop(e, role, moment);
                break;
            case Role::None:
                break;
        }
    }

    // The assumptions at the end of the walk, in the order they are made.
    std::vector<TStandzeitEreignis> Assume(const TStandzeitEreignis& first) {
        std::vector<TStandzeitEreignis> assumed;
        const double midnight = StatisticsDuration::Moment(first.Datum.toJulianDay(), 0);
        const auto add = [&](int code) {
            assumed.push_back({0, first.WEA, first.Datum, 0, code, TStandzeitEreignis::Assumed});
            ++summe_.Unsicher;
        };
        bool allPending = genericLatest_;
        for (int code : {3, 9, 8, 20, 28, 29, 36, 86})
            allPending = allPending && pending_[size_t(code)];
        if (allPending) {
            add(-1);
            summe_.Gesamt += StatisticsDuration::Seconds(genericStart_, midnight);
            Interval(midnight, genericStart_, StopCause::Unbekannt, true);
        }
        if (!causeSeen_) return assumed;
        for (int cause = 0; cause < CauseCount; ++cause) {
            if (!active_[size_t(cause)]) continue;
            add(-2 - cause);
            Interval(midnight, causeStart_[size_t(cause)], ChartCause[size_t(cause)], true);
            if (const Column column = CauseColumn[size_t(cause)])
                summe_.*column += StatisticsDuration::Seconds(causeStart_[size_t(cause)], midnight);
        }
        if (AnyActive()) summe_.Gesamt += StatisticsDuration::Seconds(unionStart_, midnight);
        return assumed;
    }

private:
    bool AnyActive() const {
        for (bool a : active_)
            if (a) return true;
        return false;
    }

    void Interval(double from, double to, StopCause cause, bool assumed) {
        if (intervals_) intervals_->push_back({from, to, cause, assumed});
    }

    void CauseStart(const CodeRole& role, double moment) {
        const size_t cause = size_t(role.cause);
        // The manual cause has no column; its start moment only serves the timeline.
        causeStart_[cause] = moment;
        if (genericLatest_) {
            pending_[3] = pending_[9] = pending_[8] = false;
            genericLatest_ = false;
        }
        for (int code : role.stops) {
            if (code == 0) continue;
            pending_[size_t(code)] = true;
            setByGenericStart_[size_t(code)] = false;
        }
        if (!AnyActive()) unionStart_ = moment;
        active_[cause] = true;
        causeSeen_ = true;
    }

    void GenericStop(TStandzeitEreignis& e, const CodeRole& role, double moment) {
        bool& pending = pending_[size_t(e.Ereigniscode)];
        if (!pending) {
            Unpaired(e);
            return;
        }
        const qint64 d = StatisticsDuration::Seconds(genericStart_, moment);
        summe_.*role.column += d;
        summe_.Gesamt += d;
        Interval(moment, genericStart_, ChartCause[size_t(role.cause)], false);
        // An earlier stop of another kind before the same start counts only up to this stop.
        genericStart_ = moment;
        pending = false;
        e.Markierung = TStandzeitEreignis::Paired;
    }

    void CauseStop(TStandzeitEreignis& e, const CodeRole& role, double moment) {
        bool& pending = pending_[size_t(e.Ereigniscode)];
        if (!pending) {
            Unpaired(e);
            return;
        }
        const size_t cause = size_t(role.cause);
        if (const Column column = CauseColumn[cause])
            summe_.*column += StatisticsDuration::Seconds(causeStart_[cause], moment);
        Interval(moment, causeStart_[cause], ChartCause[cause], false);
        active_[cause] = false;
        // The total gets each block of overlapping cause stops once.
        if (!AnyActive()) summe_.Gesamt += StatisticsDuration::Seconds(unionStart_, moment);
        pending = false;
        e.Markierung = TStandzeitEreignis::Paired;
    }

    void Unpaired(TStandzeitEreignis& e) {
        e.Markierung = TStandzeitEreignis::Unpaired;
        ++summe_.Unsicher;
    }

    TStandzeitSumme& summe_;
    std::vector<StopInterval>* intervals_;
    double genericStart_ = StatisticsDuration::InitialMoment;
    double unionStart_ = StatisticsDuration::InitialMoment;
    std::array<double, CauseCount> causeStart_{};
    std::array<bool, 88> pending_{};
    std::array<bool, 88> setByGenericStart_{};
    std::array<bool, CauseCount> active_{};
    bool genericLatest_ = false;
    bool causeSeen_ = false;
};

}  // namespace

bool DowntimeWalk::Run(std::vector<TStandzeitEreignis>& events, TStandzeitSumme& summe,
                       StatisticsProgress& progress, const StopRequest& stop,
                       std::vector<StopInterval>* intervals) {
    if (events.empty()) return !stop.IsRequested();
    Walker walker(summe, intervals);
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        walker.Visit(*it);
        progress.Step();
        if (stop.IsRequested()) return false;
    }
    std::vector<TStandzeitEreignis> assumed = walker.Assume(events.front());
    // Each assumed event goes to the front, so the one assumed last stands first.
    events.insert(events.begin(), assumed.rbegin(), assumed.rend());
    return true;
}
