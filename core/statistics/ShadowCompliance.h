#pragma once
// The figures an operator hands to the authority: per receptor the shadow time of every day and
// of every calendar year, against the daily and the yearly limit. A day gets the advances of the
// year counter carried by its events, with the same reset rule as the period total, so the days
// of a receptor add up exactly to its total.
#include <QDate>
#include <optional>
#include <vector>

#include "core/statistics/ShadowStatistics.h"

struct ComplianceLimits {
    qint64 DaySeconds = 30 * 60;
    qint64 YearSeconds = 8 * 3600;
    bool operator==(const ComplianceLimits&) const = default;
};

struct ShadowDay {
    QDate Date;
    qint64 Seconds = 0;
    // The highest day counter the module logged with the receptor's events of that day.
    std::optional<int> DayCounterMax;
    bool OverLimit = false;
    bool operator==(const ShadowDay&) const = default;
};

struct ShadowYear {
    int Year = 0;
    qint64 Seconds = 0;
    bool OverLimit = false;
    bool operator==(const ShadowYear&) const = default;
};

// One point of a year's running total: the sum of the year up to and including that day.
struct RunningTotal {
    QDate Date;
    qint64 Seconds = 0;
};

struct ReceptorCompliance {
    int IO = 0;
    std::vector<ShadowDay> Days;    // days with at least one event, in date order
    std::vector<ShadowYear> Years;  // in year order
    qint64 OverLimitDays = 0;

    // The running total of one calendar year, one point per day of `Days` in that year.
    std::vector<RunningTotal> RunningTotals(int year) const;
};

struct ShadowCompliance {
    ComplianceLimits Limits;
    std::vector<ReceptorCompliance> Receptors;  // in the order of the statistics' lists

    // The calendar years met by any receptor, ascending.
    std::vector<int> YearsCovered() const;

    static ShadowCompliance Compute(const ShadowResult& result, const ComplianceLimits& limits);
};
