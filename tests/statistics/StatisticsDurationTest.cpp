// Durations of the statistics: whole seconds between moments and their text.
#include <gtest/gtest.h>

#include <QDate>

#include "core/statistics/StatisticsDuration.h"

TEST(StatisticsDuration, SecondsBetweenMoments) {
    const double day = StatisticsDuration::Moment(QDate(2019, 6, 3).toJulianDay(), 36000);
    struct Case {
        double seconds;
        qint64 expected;
    };
    // Part seconds are cut off, except within a millisecond of the next second: 59.999 gives 60
    // but 59.9989 gives 59. This absorbs the rounding error of day fractions.
    for (const Case& c :
         {Case{59.9996, 60}, Case{59.999, 60}, Case{59.998, 59}, Case{59.9989, 59}, Case{0, 0},
          Case{1, 1}, Case{3600, 3600}, Case{86400 * 400.0 + 1, 86400 * 400 + 1}}) {
        SCOPED_TRACE(c.seconds);
        const double later = day + c.seconds / 86400.0;
        EXPECT_EQ(StatisticsDuration::Seconds(day, later), c.expected);
        // Swapping the moments gives the same positive length.
        EXPECT_EQ(StatisticsDuration::Seconds(later, day), c.expected);
    }
    // Whole seconds of rows never lose a second to the day fractions.
    for (int s = 0; s < 86400; s += 7) {
        const double a = StatisticsDuration::Moment(2458638, 0);
        const double b = StatisticsDuration::Moment(2458638, s);
        // Stops at the first bad second instead of reporting thousands.
        ASSERT_EQ(StatisticsDuration::Seconds(a, b), s);
    }
    EXPECT_EQ(StatisticsDuration::Moment(QDate(1900, 1, 1).toJulianDay(), 0),
              StatisticsDuration::InitialMoment);
    // Day 0 is 30 December 1899, so noon of that day is exactly 0.5.
    EXPECT_EQ(StatisticsDuration::Moment(QDate(1899, 12, 30).toJulianDay(), 43200), 0.5);
}

TEST(StatisticsDuration, Text) {
    struct Case {
        qint64 seconds;
        const char* format;
        const char* cell;
    };
    // Format and Cell differ only at zero, where the cell shows a dash. Hours are not limited to
    // two digits or to a day, and a negative duration gives an empty text in both.
    for (const Case& c :
         {Case{0, "00:00:00", "-"}, Case{5, "00:00:05", "00:00:05"},
          Case{3725, "01:02:05", "01:02:05"}, Case{25 * 3600 + 61, "25:01:01", "25:01:01"},
          Case{360000, "100:00:00", "100:00:00"}, Case{36000000 + 59, "10000:00:59", "10000:00:59"},
          Case{-1, "", ""}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(StatisticsDuration::Format(c.seconds), QString::fromLatin1(c.format));
        EXPECT_EQ(StatisticsDuration::Cell(c.seconds), QString::fromLatin1(c.cell));
    }
}
