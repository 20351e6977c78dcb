/*
 * Converts between day counts, whole seconds and text; the functions keep no state.
 */
#include "core/statistics/StatisticsDuration.h"

#include <cmath>

namespace StatisticsDuration {

namespace {
// Julian day number of 30.12.1899, day 0 of the moments.
constexpr qint64 DayZero = 2415019;
}  // namespace

double Moment(qint64 julianDay, int secondsOfDay) {
    // Julian day 2415021 at noon (43200 seconds) gives 2.5.
    return double(julianDay - DayZero) + double(secondsOfDay) / 86400.0;
}

qint64 Seconds(double a, double b) {
    const double milliseconds = std::trunc(std::fabs(a - b) * 86400000.0);
    // A true second that comes out as 999.99 ms is cut to 999, and (999 + 1) / 1000 still gives 1;
    // 1998 ms also stays 1.
    return (qint64(milliseconds) + 1) / 1000;
}

QString Format(qint64 seconds) {
    if (seconds < 0) return {};
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - hours * 3600) / 60;
    const qint64 rest = seconds - hours * 3600 - minutes * 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

QString Cell(qint64 seconds) {
    return seconds == 0 ? QStringLiteral("-") : Format(seconds);
}

}  // namespace StatisticsDuration
