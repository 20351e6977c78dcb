#pragma once
// Time arithmetic of the statistics: moments as day counts (days since 30.12.1899 plus the
// fraction of the day), durations in whole seconds, and the duration text of the result lists.
#include <QString>
#include <QtGlobal>

namespace StatisticsDuration {

// 01.01.1900 00:00:00, the moment every start of the downtime walk begins with.
inline constexpr double InitialMoment = 2.0;

// Moment of a row: its day (Julian day number) plus its time of day in seconds.
double Moment(qint64 julianDay, int secondsOfDay);

// Seconds between two moments: the distance in whole milliseconds, plus one millisecond so that
// the rounding error of the day fractions never loses a second, in whole seconds.
qint64 Seconds(double a, double b);

// Seconds as hours:minutes:seconds, two digits at least for each part, hours without limit
// (3725 -> "01:02:05", 360000 -> "100:00:00"). Negative values give an empty text.
QString Format(qint64 seconds);

// The text of a result cell: Format(seconds), or "-" for 0.
QString Cell(qint64 seconds);

}  // namespace StatisticsDuration
