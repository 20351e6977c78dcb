// Shadow-flicker time per receptor from the module's year counter.
#include <gtest/gtest.h>

#include "core/app/StopRequest.h"
#include "core/statistics/ShadowStatistics.h"
#include "core/statistics/StatisticsDuration.h"
#include "tests/support/TestLogTable.h"

using namespace TestLogTable;

namespace {

// Takes the shown rows as indices into the table, in the order shown, so a test can hide or
// reorder rows. The stop is never requested; the test of stopping calls ShadowStatistics directly
// instead.
ShadowResult Calculate(const LogTable& table, const std::vector<qsizetype>& rows) {
    StopRequest stop;
    return ShadowStatistics::Calculate(table, rows, stop);
}

// Shows all rows in table order. The table ends with this function, so the result the tests go on
// to read has to hold its own copies of the events.
ShadowResult Calculate(const std::vector<LogRecord>& rows) {
    const LogTable table = Make(rows);
    return Calculate(table, AllRows(table));
}

// What one receptor should yield: its number, its seconds and how many events were collected. The
// order of the entries matters, since they are compared with the lists by index.
struct Expected {
    int io;
    qint64 tatsaechlich;
    size_t events;
};

// A failed ASSERT leaves only this function, so the calling test goes on with its next case. The
// size checks come first because the loop uses one index for both vectors. MaxMoeglich and the
// marks are expected to stay 0 for shadow lists.
void ExpectReceptors(const ShadowResult& result, const std::vector<Expected>& expected) {
    ASSERT_EQ(result.Stage, StatisticsStage::Done);
    ASSERT_EQ(result.Lists.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ShadowList& liste = result.Lists[i];
        EXPECT_EQ(liste.IO, expected[i].io);
        EXPECT_EQ(liste.Total.Tatsaechlich, expected[i].tatsaechlich);
        EXPECT_EQ(liste.Total.MaxMoeglich, 0);
        ASSERT_EQ(liste.Events.size(), expected[i].events);
        for (const TEreignis& e : liste.Events) {
            EXPECT_EQ(e.IO, liste.IO);
            EXPECT_EQ(e.Markierung, 0);
        }
    }
}

}  // namespace

TEST(ShadowStatistics, WorkedExamples) {
    struct Case {
        const char* name;
        std::vector<LogRecord> rows;
        std::vector<Expected> expected;
    };
    // A receptor's first counter counts in full, a later one adds its rise, and a lower one counts
    // in full again: 3600 + 1800 + 1200 = 6600. Each receptor has its own previous counter, so
    // receptor 7 gets 100 + 60 = 160 although rows of others lie between. An equal counter adds 0
    // s but is still collected as an event.
    const std::vector<Case> cases = {
        {"one event counts its whole counter", {Shadow(2, 3, 600)}, {{3, 600, 1}}},
        {"counter reset counts the new value in full",
         {Shadow(2, 5, 3600), Shadow(7, 5, 5400), Shadow(2, 5, 1200)},
         {{5, 6600, 3}}},
        {"receptors sorted by number, events in row order",
         {Shadow(2, 7, 100), Shadow(2, 2, 50), Shadow(7, 7, 160), Shadow(1, 4, 10)},
         {{2, 50, 1}, {4, 10, 1}, {7, 160, 2}}},
        {"other codes and rows without code are ignored even with a counter",
         {Shadow(3, 1, 9000),
          LogRecordBuilder()
              .Datum("03.06.2019")
              .Uhrzeit("12:00:00")
              .IO(1)
              .WEA(1)
              .Jahreszaehler(9000),
          Shadow(0, 1, 9000), Shadow(31, 1, 9000), Shadow(2, 1, 100)},
         {{1, 100, 1}}},
        {"counters above 9999 hours", {Shadow(2, 1, 36000000 + 61)}, {{1, 36000061, 1}}},
        {"equal counters add nothing", {Shadow(1, 1, 70), Shadow(22, 1, 70)}, {{1, 70, 2}}},
        {"no shadow event", {Downtime(3, "10:00:00")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReceptors(Calculate(c.rows), c.expected);
    }
}

TEST(ShadowStatistics, TheEightShadowCodesAndNoOthers) {
    // The range goes past both ends of the codes, and each code is tried twice: on the test
    // function and in a full calculation. The two must agree on what a shadow event is.
    for (int code = -1; code <= 90; ++code) {
        SCOPED_TRACE(code);
        const bool shadow = code == 1 || code == 2 || code == 7 || code == 22 || code == 23 ||
                            code == 24 || code == 25 || code == 30;
        EXPECT_EQ(ShadowStatistics::IsShadowEvent(code), shadow);
        const ShadowResult result = Calculate({Shadow(code, 1, 60)});
        EXPECT_EQ(result.Lists.size(), shadow ? 1u : 0u);
    }
}

TEST(ShadowStatistics, CollectedEventKeepsTheRow) {
    const ShadowResult result =
        Calculate({Shadow(3, 9, 5), Shadow(23, 9, 443045, "31.08.2019", "17:45:12")});
    ASSERT_EQ(result.Lists.size(), 1u);
    ASSERT_EQ(result.Lists[0].Events.size(), 1u);
    const TEreignis& e = result.Lists[0].Events[0];
    // The row of code 3 before it is ignored but keeps its number, so the collected event has
    // position 2 and not 1.
    EXPECT_EQ(e.Position, 2);
    EXPECT_EQ(e.IO, 9);
    EXPECT_EQ(e.Datum, QDate(2019, 8, 31));
    EXPECT_EQ(e.Uhrzeit, 17 * 3600 + 45 * 60 + 12);
    // 443045 = 123 * 3600 + 4 * 60 + 5. With one event the total equals its counter, so the cell
    // below shows the same text.
    EXPECT_EQ(e.JahreszaehlerText(), QStringLiteral("123:04:05"));
    EXPECT_EQ(e.Ereigniscode, 23);
    EXPECT_EQ(StatisticsDuration::Cell(result.Lists[0].Total.Tatsaechlich),
              QStringLiteral("123:04:05"));
}

TEST(ShadowStatistics, FollowsTheShownRowsAndTheirOrder) {
    // The grid hides the code-2 row (row 1) and shows the rest newest first.
    const LogTable table = Make({Shadow(1, 1, 100, "01.05.2019"), Shadow(2, 1, 250, "02.05.2019"),
                                 Shadow(7, 1, 400, "03.05.2019")});
    // These are indices from 0, while Position counts from 1: index 2 is the row with position 3.
    const ShadowResult result = Calculate(table, {2, 0});
    // 400 in full, then 100 < 400 reads as a reset and counts in full.
    ExpectReceptors(result, {{1, 500, 2}});
    EXPECT_EQ(result.Lists[0].Events[0].Position, 3);
    // The period runs from the first shown row to the last, not from the earliest date to the
    // latest, so newest first gives a period that runs backwards.
    EXPECT_EQ(result.Period, QStringLiteral("03.05.2019 - 01.05.2019"));
}

TEST(ShadowStatistics, RowsThatCannotBePlacedOrTimedAreCountedNotUsed) {
    const std::vector<LogRecord> rows = {
        Shadow(2, 1, 600),
        LogRecordBuilder(2)
            .Datum("03.06.2019")
            .Uhrzeit("12:00:00")
            .WEA(1)
            .Jahreszaehler(9000),                   // no IO
        Shadow(2, 1, 9000, nullptr),                // no date
        Shadow(2, 1, 9000, "03.06.2019", nullptr),  // no time
        Shadow(2, 1, std::nullopt),                 // no counter
        Shadow(2, 1, -5),                           // counter text "-00:00:05"
        Shadow(3, 1, std::nullopt),                 // no shadow event
        Shadow(7, 1, 900),
    };
    const ShadowResult result = Calculate(rows);
    // The total is 600 + 300. A skipped row must not become the previous counter either: after a
    // 9000 the last row would read as a reset and count 900 in full.
    ExpectReceptors(result, {{1, 900, 2}});
    // No receptor, no date, no time, no counter and a negative counter make five. The row with
    // code 3 also lacks a counter, but it is no shadow event and is not counted.
    EXPECT_EQ(result.Skipped, 5);
    EXPECT_EQ(Calculate({Shadow(2, 1, 600), Shadow(7, 1, 900)}).Skipped, 0);
}

TEST(ShadowStatistics, Period) {
    // The later end comes from a row with code 3: all dated rows set the period, whether or not
    // they are shadow events.
    EXPECT_EQ(Calculate({Shadow(2, 1, 1, "01.05.2019"), Shadow(3, 1, 1, "31.08.2019")}).Period,
              QStringLiteral("01.05.2019 - 31.08.2019"));
    // Two times on one date give that date once, without a dash.
    EXPECT_EQ(Calculate({Shadow(2, 1, 1), Shadow(4, 1, 1, "03.06.2019", "23:00:00")}).Period,
              QStringLiteral("03.06.2019"));
    // Undated rows at either end are passed over.
    EXPECT_EQ(Calculate({Shadow(2, 1, 1, nullptr), Shadow(2, 1, 1, "02.05.2019"),
                         Shadow(2, 1, 1, nullptr)})
                  .Period,
              QStringLiteral("02.05.2019"));
    EXPECT_EQ(Calculate(std::vector<LogRecord>{}).Period, QString());
}

TEST(ShadowStatistics, StopsBetweenRowsAndReceptors) {
    // Receptor 1 has one event, receptor 2 has two and receptor 3 has one. The second row is no
    // shadow event but still takes a progress step, so there are five rows and four events.
    const LogTable table = Make(
        {Shadow(2, 1, 60), Shadow(3, 9, 0), Shadow(2, 2, 30), Shadow(7, 2, 90), Shadow(2, 3, 10)});
    const std::vector<qsizetype> rows = AllRows(table);
    struct Case {
        qint64 stopAt;  // progress position at which the stop is asked for
        StatisticsStage stage;
        qint64 lastPosition;
    };
    // Positions 1..5 are the rows, then the events of the receptors follow.
    // A receptor is summed to its end before the stop is seen; the bar ends at its maximum.
    for (const Case& c :
         {Case{1, StatisticsStage::Period, 1}, Case{5, StatisticsStage::Lists, 5},
          Case{7, StatisticsStage::Lists, 8}, Case{100, StatisticsStage::Done, 5 + 2 * 4}}) {
        SCOPED_TRACE(c.stopAt);
        // Needs to be new for each case, because a request stays set and would end the next run at
        // once.
        StopRequest stop;
        qint64 lastPosition = 0;
        const ShadowResult result =
            ShadowStatistics::Calculate(table, rows, stop, [&](const Progress& p) {
                // Despite its name, rowsDone goes on counting through the events after the rows.
                lastPosition = p.rowsDone;
                if (p.rowsDone >= c.stopAt) stop.Request();
            });
        EXPECT_EQ(result.Stage, c.stage);
        // Holds even for the stop at the first row, so the period must be known before the rows
        // are collected.
        EXPECT_EQ(result.Period, QStringLiteral("03.06.2019"));
        // Once all rows are read, the lists of all three receptors exist, even if the stop came
        // before they were summed.
        EXPECT_EQ(result.Lists.size(), c.stage == StatisticsStage::Period ? 0u : 3u);
        EXPECT_EQ(lastPosition, c.lastPosition);
        // Only a finished run promises complete totals. Receptor 2 has 30 + 60 = 90.
        if (c.stage == StatisticsStage::Done) {
            EXPECT_EQ(result.Lists[1].Total.Tatsaechlich, 90);
        }
    }
    // A stop requested before the call ends the calculation in its first stage.
    StopRequest stopped;
    stopped.Request();
    EXPECT_EQ(ShadowStatistics::Calculate(table, rows, stopped).Stage, StatisticsStage::Period);
}
