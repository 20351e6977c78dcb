// Shadow time per receptor per day and per calendar year against the limits, and the stop
// intervals of the downtime time line.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/app/Formats.h"
#include "core/app/StopRequest.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/DowntimeTimeline.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/ShadowStatistics.h"
#include "core/statistics/StatisticsDuration.h"
#include "testlog/LogGenerator.h"
#include "tests/support/TestLogTable.h"

using namespace TestLogTable;

namespace {

// Shares its name with the row builder Shadow of TestLogTable; the arguments decide which one is
// called. The stop is never requested, so the calculation runs to its end and the compliance
// figures rest on complete lists.
ShadowResult Shadow(const LogTable& table, const std::vector<qsizetype>& rows) {
    StopRequest stop;
    return ShadowStatistics::Calculate(table, rows, stop);
}

// Make builds rows without setting a day counter of the test's choice, so each record is copied,
// given its counter and appended to a second table. The vector needs one entry per row, in row
// order; nullopt stands for a row without a day counter.
LogTable WithDayCounters(const std::vector<LogRecord>& rows,
                         const std::vector<std::optional<int>>& day) {
    LogTable plain = Make(rows);
    LogTable table;
    for (qsizetype i = 0; i < plain.RowCount(); ++i) {
        LogRecord r = plain.Record(i);
        r.HiddenTageszaehler = day[size_t(i)];
        table.Append(r);
    }
    return table;
}

}  // namespace

TEST(ShadowCompliance, DaysGetTheAdvancesOfTheirEventsAndTheResetRuleOfTheTotal) {
    // Receptor 5 over the turn of the year: 31.12. ends at 29:00:00, the module's counter
    // starts again at 0 on 1 January.
    const LogTable table = WithDayCounters(
        {Shadow(2, 5, 104000, "30.12.2020", "08:00:00"),  // first event counts in full
         Shadow(7, 5, 104400, "30.12.2020", "08:06:40"),  // +400
         Shadow(2, 5, 104400, "31.12.2020", "08:00:00"),  // +0
         Shadow(7, 5, 106400, "31.12.2020", "08:33:20"),  // +2000: over 30 minutes
         Shadow(2, 5, 300, "01.01.2021", "08:00:00"),     // reset: counts 300 in full
         Shadow(7, 5, 900, "01.01.2021", "08:10:00"),     // +600
         Shadow(2, 3, 50, "01.01.2021", "09:00:00")},
        {0, 400, 0, 2000, 300, 900, std::nullopt});
    const ShadowResult result = Shadow(table, AllRows(table));
    // The limits are given as seconds per day, then seconds per year: 30 minutes and 105000 s.
    // Receptor 5 reaches 106400 s in 2020 and so passes both.
    const ShadowCompliance c = ShadowCompliance::Compute(result, {1800, 105000});
    ASSERT_EQ(c.Receptors.size(), 2u);
    EXPECT_EQ(c.Receptors[0].IO, 3);
    const ReceptorCompliance& r = c.Receptors[1];
    EXPECT_EQ(r.IO, 5);
    // Seconds are summed from the year counter: 104000 + 400 on the first day, 0 + 2000 on the
    // second, 300 + 600 on the third. The third field is the highest day counter logged that day.
    // It is kept beside the sum and does not enter it, as the first day shows with 400 against
    // 104400.
    const std::vector<ShadowDay> days = {
        {QDate(2020, 12, 30), 104400, 400, true},
        {QDate(2020, 12, 31), 2000, 2000, true},
        {QDate(2021, 1, 1), 900, 900, false},
    };
    EXPECT_EQ(r.Days, days);
    // The year sums are the day sums grouped by calendar year: 104400 + 2000 for 2020 and 900 for
    // 2021.
    const std::vector<ShadowYear> years = {{2020, 106400, true}, {2021, 900, false}};
    EXPECT_EQ(r.Years, years);
    EXPECT_EQ(r.OverLimitDays, 2);
    // 106400 + 900. The total of the statistics and the compliance split must use the same reset
    // rule, or they would drift apart at the turn of the year.
    EXPECT_EQ(result.Lists[1].Total.Tatsaechlich, 107300);
    // The only row of receptor 3 has no day counter, so the maximum is absent and not 0.
    EXPECT_EQ(c.Receptors[0].Days[0].DayCounterMax, std::nullopt);
    EXPECT_EQ(c.YearsCovered(), (std::vector<int>{2020, 2021}));
    // One entry per day of the year asked for, each holding the sum up to that day: 104400, then
    // 106400. The day in 2021 is left out.
    const std::vector<RunningTotal> running = r.RunningTotals(2020);
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[1].Seconds, 106400);
}

TEST(ShadowCompliance, ALimitIsOverOnlyWhenExceeded) {
    // The first counter counts in full, 1800 s. The second adds 3601 - 1800 = 1801 s, one second
    // over the day limit, and brings the year to 3601 s, one second over the year limit.
    const LogTable table =
        Make({Shadow(2, 1, 1800, "03.06.2019"), Shadow(2, 1, 3601, "04.06.2019")});
    const ShadowCompliance c =
        ShadowCompliance::Compute(Shadow(table, AllRows(table)), {1800, 3600});
    const ReceptorCompliance& r = c.Receptors[0];
    ASSERT_EQ(r.Days.size(), 2u);
    EXPECT_FALSE(r.Days[0].OverLimit);  // exactly 30 minutes
    EXPECT_EQ(r.Days[1].Seconds, 1801);
    EXPECT_TRUE(r.Days[1].OverLimit);
    ASSERT_EQ(r.Years.size(), 1u);
    EXPECT_TRUE(r.Years[0].OverLimit);  // 3601 s against 3600 s
}

// On generated logs of several years, whatever the grid shows: the days of a receptor add up
// to its total, the years to the same, days are unique and in date order, and the flags follow
// the limits.
TEST(ShadowCompliance, DaysAndYearsAddUpToThePeriodTotalOnGeneratedLogs) {
    LogGeneratorOptions options;
    options.StartDate = QDate(2019, 11, 1);
    // 820 days from 1 November 2019 end in January 2022, so the log touches four calendar years.
    options.Days = 2 * 365 + 90;  // three turns of the year
    options.Receptors = 3;
    options.Turbines = 2;
    options.Seed = 11;
    LogTable table;
    LogGenerator::FillDays(table, options);
    // A fixed seed keeps the filtered view the same in every run.
    std::mt19937 rng(5);
    const std::vector<qsizetype> all = AllRows(table);
    std::vector<qsizetype> filtered;
    for (qsizetype row : all)
        if (rng() % 10 < 6) filtered.push_back(row);
    // The reversed view puts later counters before earlier ones, so many of them read as resets
    // and count in full. The sums grow, but days and years must still add up to the total, and the
    // days must still come out in date order.
    const std::vector<std::vector<qsizetype>> views = {
        all, filtered, std::vector<qsizetype>(all.rbegin(), all.rend())};
    const ComplianceLimits limits{1200, 20 * 3600};
    for (size_t v = 0; v < views.size(); ++v) {
        SCOPED_TRACE(v);
        const ShadowResult result = Shadow(table, views[v]);
        const ShadowCompliance c = ShadowCompliance::Compute(result, limits);
        // Receptors and lists run in parallel: index i means the same receptor in both, which the
        // comparison with the totals below relies on.
        ASSERT_EQ(c.Receptors.size(), result.Lists.size());
        ASSERT_FALSE(c.Receptors.empty());
        std::set<int> yearsSeen;
        for (size_t i = 0; i < c.Receptors.size(); ++i) {
            const ReceptorCompliance& r = c.Receptors[i];
            qint64 days = 0;
            qint64 over = 0;
            for (size_t d = 0; d < r.Days.size(); ++d) {
                if (d > 0) {
                    // Strictly less covers both rules at once: dates ascend and no date appears
                    // twice.
                    EXPECT_LT(r.Days[d - 1].Date, r.Days[d].Date);
                }
                EXPECT_GE(r.Days[d].Seconds, 0);
                EXPECT_EQ(r.Days[d].OverLimit, r.Days[d].Seconds > limits.DaySeconds);
                days += r.Days[d].Seconds;
                over += r.Days[d].OverLimit;
            }
            qint64 years = 0;
            for (const ShadowYear& y : r.Years) {
                EXPECT_EQ(y.OverLimit, y.Seconds > limits.YearSeconds);
                years += y.Seconds;
                yearsSeen.insert(y.Year);
            }
            EXPECT_EQ(days, result.Lists[i].Total.Tatsaechlich);
            EXPECT_EQ(years, result.Lists[i].Total.Tatsaechlich);
            EXPECT_EQ(over, r.OverLimitDays);
        }
        // Makes sure the log really was split over several years; with a single year the sums
        // above would prove little.
        EXPECT_GE(yearsSeen.size(), 3u);
    }
}

TEST(DowntimeTimeline, PairsAndAssumedStopsBecomeIntervalsOfTheirCause) {
    struct Case {
        const char* name;
        std::vector<LogRecord> rows;
        std::vector<std::tuple<const char*, const char*, StopCause, bool>> expected;
    };
    // The expected times are those of 3 June 2019, the date the rows get by default. In the first
    // case a generic stop ends when the next one begins: code 9 runs from 08:00 to 08:20 and code
    // 3 takes over until the start at 09:00. In the second, codes 17 and 13 each end only their
    // own cause, so the two intervals overlap from 21:00 to 22:00.
    const std::vector<Case> cases = {
        {"generic stops before one start",
         {Downtime(9, "08:00:00"), Downtime(3, "08:20:00"), Downtime(5, "09:00:00")},
         {{"08:00:00", "08:20:00", StopCause::Fledermausschutz, false},
          {"08:20:00", "09:00:00", StopCause::Schattenwurf, false}}},
        {"overlapping causes keep their own spans",
         {Downtime(16, "20:00:00"), Downtime(12, "21:00:00"), Downtime(17, "22:00:00"),
          Downtime(13, "23:00:00")},
         {{"20:00:00", "22:00:00", StopCause::Fledermausschutz, false},
          {"21:00:00", "23:00:00", StopCause::Schallschutz, false}}},
        {"a start without its stop assumes one at midnight",
         {Downtime(19, "06:15:00")},
         {{"00:00:00", "06:15:00", StopCause::Lastmanagement, true}}},
        {"manual stops have a lane of their own",
         {Downtime(6, "10:00:00"), Downtime(10, "10:05:00")},
         {{"10:00:00", "10:05:00", StopCause::Manuell, false}}},
        {"an unpaired stop is no interval", {Downtime(86, "10:00:00")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogTable table = Make(c.rows);
        StopRequest stop;
        const DowntimeResult result = DowntimeStatistics::Calculate(table, AllRows(table), stop);
        // Even the lone stop with code 86 gives its turbine a list; only the intervals drawn from
        // that list are empty.
        ASSERT_EQ(result.Lists.size(), 1u);
        const std::vector<StopInterval> stops = DowntimeTimeline::Of(result.Lists[0]);
        ASSERT_EQ(stops.size(), c.expected.size());
        for (size_t i = 0; i < stops.size(); ++i) {
            const auto& [from, to, cause, assumed] = c.expected[i];
            const qint64 day = QDate(2019, 6, 3).toJulianDay();
            // Interval ends are day numbers with the time as a fraction, so they are compared with
            // a small tolerance. ParseTime gives an optional, and its value is taken directly, so
            // the times in the cases must be valid.
            EXPECT_DOUBLE_EQ(stops[i].From, StatisticsDuration::Moment(
                                                day, *Formats::ParseTime(std::string_view(from))));
            EXPECT_DOUBLE_EQ(stops[i].To, StatisticsDuration::Moment(
                                              day, *Formats::ParseTime(std::string_view(to))));
            EXPECT_EQ(stops[i].Cause, cause);
            EXPECT_EQ(stops[i].Assumed, assumed);
        }
    }
}

// The intervals of every cause add up to exactly its column, on generated logs.
TEST(DowntimeTimeline, IntervalsOfACauseAddUpToItsColumn) {
    LogGeneratorOptions options;
    options.Days = 120;
    options.Seed = 3;
    LogTable table;
    LogGenerator::FillDays(table, options);
    StopRequest stop;
    const DowntimeResult result = DowntimeStatistics::Calculate(table, AllRows(table), stop);
    ASSERT_FALSE(result.Lists.empty());
    for (const DowntimeList& liste : result.Lists) {
        SCOPED_TRACE(liste.WEA);
        // Reading a missing cause from the map creates it with 0. A cause without any interval is
        // therefore still checked, and its column must be 0.
        std::map<StopCause, qint64> sums;
        for (const StopInterval& s : DowntimeTimeline::Of(liste)) {
            EXPECT_LE(s.From, s.To);
            // Each interval is turned into whole seconds before it is added. Summing the day
            // fractions first could round differently from the column.
            sums[s.Cause] += StatisticsDuration::Seconds(s.From, s.To);
        }
        // The casts need the causes that have a column to be numbered from 0 without gaps.
        for (int c = 0; c < CauseColumnCount; ++c)
            EXPECT_EQ(sums[StopCause(c)], DowntimeTimeline::CauseSeconds(liste.Total, StopCause(c)))
                << c;
    }
}
