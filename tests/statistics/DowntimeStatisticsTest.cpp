// Downtime per turbine from pairs of stop and start events, walked backwards in time.
#include <gtest/gtest.h>

#include <set>

#include "core/app/StopRequest.h"
#include "core/statistics/DowntimeStatistics.h"
#include "tests/support/TestLogTable.h"

using namespace TestLogTable;

namespace {

DowntimeResult Calculate(const LogTable& table, const std::vector<qsizetype>& rows) {
    StopRequest stop;
    return DowntimeStatistics::Calculate(table, rows, stop);
}

DowntimeResult Calculate(const std::vector<LogRecord>& rows) {
    const LogTable table = Make(rows);
    return Calculate(table, AllRows(table));
}

struct CodeMark {
    int code;
    int mark;
    bool operator==(const CodeMark&) const = default;
};

void PrintTo(const CodeMark& c, std::ostream* os) {
    *os << c.code << "/" << c.mark;
}

std::vector<CodeMark> CodesAndMarks(const DowntimeList& liste) {
    std::vector<CodeMark> out;
    for (const TStandzeitEreignis& e : liste.Events) out.push_back({e.Ereigniscode, e.Markierung});
    return out;
}

void ExpectSumme(const TStandzeitSumme& actual, const TStandzeitSumme& expected) {
    EXPECT_EQ(actual.Gesamt, expected.Gesamt);
    EXPECT_EQ(actual.Schattenwurf, expected.Schattenwurf);
    EXPECT_EQ(actual.Fledermausschutz, expected.Fledermausschutz);
    EXPECT_EQ(actual.Abschaltkalender, expected.Abschaltkalender);
    EXPECT_EQ(actual.Lastmanagement, expected.Lastmanagement);
    EXPECT_EQ(actual.Schallschutz, expected.Schallschutz);
    EXPECT_EQ(actual.Sektorabschaltung, expected.Sektorabschaltung);
    EXPECT_EQ(actual.Vogelschutz, expected.Vogelschutz);
    EXPECT_EQ(actual.Unsicher, expected.Unsicher);
}

constexpr qint64 H = 3600;
constexpr qint64 M = 60;

}  // namespace

// One turbine per case: its figures and the codes and marks of its list after the walk.
TEST(DowntimeStatistics, PairsStopsWithTheStartsThatEndThem) {
    struct Case {
        const char* name;
        std::vector<LogRecord> rows;
        TStandzeitSumme summe;
        std::vector<CodeMark> list;
    };
    const std::vector<Case> cases = {
        {"cause pair shadow",
         {Downtime(28, "10:00:00"), Downtime(35, "10:30:00")},
         {.Gesamt = 30 * M, .Schattenwurf = 30 * M},
         {{28, 1}, {35, 1}}},
        {"generic pair counts as shadow",
         {Downtime(3, "08:00:00"), Downtime(5, "09:00:00")},
         {.Gesamt = H, .Schattenwurf = H},
         {{3, 1}, {5, 1}}},
        {"an earlier generic stop counts only up to the later one",
         {Downtime(9, "08:00:00"), Downtime(3, "08:20:00"), Downtime(5, "09:00:00")},
         {.Gesamt = H, .Schattenwurf = 40 * M, .Fledermausschutz = 20 * M},
         {{9, 1}, {3, 1}, {5, 1}}},
        {"noise option and calendar stop pair generically with Start WEA",
         {Downtime(8, "07:00:00"), Downtime(5, "07:10:00"), Downtime(20, "08:00:00"),
          Downtime(5, "08:05:00")},
         {.Gesamt = 15 * M, .Abschaltkalender = 5 * M, .Schallschutz = 10 * M},
         {{8, 1}, {5, 1}, {20, 1}, {5, 1}}},
        {"overlapping causes count once in the total",
         {Downtime(16, "20:00:00"), Downtime(12, "21:00:00"), Downtime(17, "22:00:00"),
          Downtime(13, "23:00:00")},
         {.Gesamt = 3 * H, .Fledermausschutz = 2 * H, .Schallschutz = 2 * H},
         {{16, 1}, {12, 1}, {17, 1}, {13, 1}}},
        {"every cause pairs into its column",
         {Downtime(20, "01:00:00"), Downtime(21, "01:01:00"), Downtime(18, "02:00:00"),
          Downtime(19, "02:02:00"), Downtime(36, "03:00:00"), Downtime(37, "03:03:00"),
          Downtime(86, "04:00:00"), Downtime(87, "04:04:00"), Downtime(6, "05:00:00"),
          Downtime(10, "05:05:00")},
         {.Gesamt = 15 * M,
          .Abschaltkalender = 1 * M,
          .Lastmanagement = 2 * M,
          .Sektorabschaltung = 3 * M,
          .Vogelschutz = 4 * M},
         {{20, 1}, {21, 1}, {18, 1}, {19, 1}, {36, 1}, {37, 1}, {86, 1}, {87, 1}, {6, 1}, {10, 1}}},
        {"a pending 29 pairs with the same cause start after 28 has paired",
         {Downtime(29, "07:00:00"), Downtime(28, "08:00:00"), Downtime(35, "09:00:00")},
         {.Gesamt = 3 * H, .Schattenwurf = 3 * H},
         {{29, 1}, {28, 1}, {35, 1}}},
        {"interval over midnight and the turn of the year",
         {Downtime(3, "23:00:00", 1, "31.12.2019"), Downtime(5, "01:00:00", 1, "01.01.2020")},
         {.Gesamt = 2 * H, .Schattenwurf = 2 * H},
         {{3, 1}, {5, 1}}},
        {"log begins during load management",
         {Downtime(19, "06:15:00")},
         {.Gesamt = 6 * H + 15 * M, .Lastmanagement = 6 * H + 15 * M, .Unsicher = 1},
         {{-4, 2}, {19, 1}}},
        {"log begins during two causes: the one assumed last stands first",
         {Downtime(13, "05:00:00"), Downtime(35, "06:00:00")},
         {.Gesamt = 6 * H, .Schattenwurf = 6 * H, .Schallschutz = 5 * H, .Unsicher = 2},
         {{-6, 2}, {-2, 2}, {13, 1}, {35, 1}}},
        {"log begins during a manual stop: counted, no column",
         {Downtime(10, "09:00:00")},
         {.Gesamt = 9 * H, .Unsicher = 1},
         {{-7, 2}, {10, 1}}},
        {"log begins during sector and bird stops and a Start WEA waits for every stop",
         {Downtime(5, "10:00:00"), Downtime(87, "11:00:00"), Downtime(37, "12:00:00")},
         {.Gesamt = 10 * H, .Unsicher = 1},
         {{-1, 2}, {5, 1}, {87, 1}, {37, 1}}},
        {"a start without stop and without sector and bird starts assumes nothing",
         {Downtime(5, "10:00:00")},
         {},
         {{5, 1}}},
        {"a stop without a later start stays unpaired",
         {Downtime(86, "22:00:00")},
         {.Unsicher = 1},
         {{86, 3}}},
        {"a generic stop with a cause start after it has no start waiting",
         {Downtime(28, "07:00:00"), Downtime(3, "08:00:00"), Downtime(35, "09:00:00")},
         {.Gesamt = 2 * H, .Schattenwurf = 2 * H, .Unsicher = 1},
         {{28, 1}, {3, 3}, {35, 1}}},
        // A Start WEA set the flags of 20, 28 and 29; a bat-protection start met after it in
        // the walk leaves them standing. The 28 pairs with the Start WEA that set its flag.
        {"a shadow stop whose flag a Start WEA set pairs with that start",
         {Downtime(16, "07:00:00"), Downtime(28, "08:00:00"), Downtime(17, "09:00:00"),
          Downtime(5, "10:00:00")},
         {.Gesamt = 4 * H, .Schattenwurf = 2 * H, .Fledermausschutz = 2 * H},
         {{16, 1}, {28, 1}, {17, 1}, {5, 1}}},
        {"a calendar stop whose flag a Start WEA set pairs with that start",
         {Downtime(18, "07:00:00"), Downtime(20, "08:00:00"), Downtime(19, "09:00:00"),
          Downtime(5, "10:00:00")},
         {.Gesamt = 4 * H, .Abschaltkalender = 2 * H, .Lastmanagement = 2 * H},
         {{18, 1}, {20, 1}, {19, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DowntimeResult result = Calculate(c.rows);
        ASSERT_EQ(result.Stage, StatisticsStage::Done);
        ASSERT_EQ(result.Lists.size(), 1u);
        EXPECT_EQ(result.Lists[0].WEA, 1);
        ExpectSumme(result.Lists[0].Total, c.summe);
        EXPECT_EQ(CodesAndMarks(result.Lists[0]), c.list);
    }
}

TEST(DowntimeStatistics, AssumedEventsStandFirstWithTheFirstDay) {
    const DowntimeResult result = Calculate(
        {Downtime(2, "05:00:00", 4), Downtime(13, "07:30:00", 4, "02.06.2019"),
         Downtime(3, "08:00:00", 4, "02.06.2019"), Downtime(12, "09:00:00", 4, "04.06.2019")});
    ASSERT_EQ(result.Lists.size(), 1u);
    const TStandzeitEreignis& assumed = result.Lists[0].Events.front();
    EXPECT_EQ(assumed.Ereigniscode, -6);
    EXPECT_EQ(assumed.Position, 0);
    EXPECT_EQ(assumed.WEA, 4);
    EXPECT_EQ(assumed.Datum, QDate(2019, 6, 2));
    EXPECT_EQ(assumed.Uhrzeit, 0);
    EXPECT_EQ(assumed.Markierung, 2);
    const TStandzeitEreignis& first = result.Lists[0].Events[1];
    EXPECT_EQ(first.Position, 2);
    EXPECT_EQ(first.Uhrzeit, 7 * 3600 + 30 * 60);
    // The stop at the end has no start after it; the noise start is assumed to end a stop at
    // midnight of 02.06.2019.
    ExpectSumme(result.Lists[0].Total,
                {.Gesamt = 7 * H + 30 * M, .Schallschutz = 7 * H + 30 * M, .Unsicher = 3});
}

TEST(DowntimeStatistics, TurbinesSortedByNumber) {
    const DowntimeResult result =
        Calculate({Downtime(3, "08:00:00", 4), Downtime(3, "08:00:00", 1),
                   Downtime(5, "09:00:00", 4), Downtime(5, "10:00:00", 2)});
    ASSERT_EQ(result.Lists.size(), 3u);
    EXPECT_EQ(result.Lists[0].WEA, 1);
    EXPECT_EQ(result.Lists[1].WEA, 2);
    EXPECT_EQ(result.Lists[2].WEA, 4);
    EXPECT_EQ(result.Lists[2].Total.Gesamt, H);
    EXPECT_EQ(result.Lists[0].Total.Unsicher, 1);
}

TEST(DowntimeStatistics, FollowsTheShownOrder) {
    // Newest first: the walk meets the stop before the start and cannot pair them.
    const LogTable table = Make({Downtime(3, "08:00:00"), Downtime(5, "09:00:00")});
    const DowntimeResult result = Calculate(table, {1, 0});
    ASSERT_EQ(result.Lists.size(), 1u);
    ExpectSumme(result.Lists[0].Total, {.Unsicher = 1});
    EXPECT_EQ(CodesAndMarks(result.Lists[0]), (std::vector<CodeMark>{{5, 1}, {3, 3}}));
}

TEST(DowntimeStatistics, RowsThatCannotBePlacedOrTimedAreCountedNotUsed) {
    const std::vector<LogRecord> rows = {
        Downtime(3, "08:00:00"),
        LogRecordBuilder(5).Datum("03.06.2019").Uhrzeit("08:30:00").IO(1),  // no WEA
        Downtime(5, "08:40:00", 1, nullptr),                                // no date
        Downtime(5, nullptr),                                               // no time
        Downtime(2, "08:50:00"),                                            // no downtime event
        LogRecordBuilder().Datum("03.06.2019").Uhrzeit("08:55:00").IO(1).WEA(1),  // no code
        Downtime(5, "09:00:00"),
    };
    const DowntimeResult result = Calculate(rows);
    EXPECT_EQ(result.Skipped, 3);
    ASSERT_EQ(result.Lists.size(), 1u);
    ExpectSumme(result.Lists[0].Total, {.Gesamt = H, .Schattenwurf = H});
    EXPECT_EQ(result.Lists[0].Events.size(), 2u);
}

TEST(DowntimeStatistics, TheTwentyOneDowntimeCodesAndNoOthers) {
    const std::set<int> downtime = {3,  5,  6,  8,  9,  10, 12, 13, 16, 17, 18,
                                    19, 20, 21, 28, 29, 35, 36, 37, 86, 87};
    for (int code = -1; code <= 90; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DowntimeStatistics::IsDowntimeEvent(code), downtime.count(code) == 1);
        EXPECT_EQ(Calculate({Downtime(code, "08:00:00")}).Lists.size(),
                  downtime.count(code) == 1 ? 1u : 0u);
    }
}

TEST(DowntimeStatistics, StopsBetweenRowsAndWalkedEvents) {
    const LogTable table =
        Make({Downtime(3, "08:00:00", 1), Downtime(5, "09:00:00", 1), Downtime(19, "09:00:00", 2)});
    const std::vector<qsizetype> rows = AllRows(table);
    struct Case {
        qint64 stopAt;
        StatisticsStage stage;
        bool listsKept;
    };
    // Positions 1..3 are the rows, 4..6 the walked events.
    for (const Case& c :
         {Case{2, StatisticsStage::Period, false}, Case{3, StatisticsStage::Lists, true},
          Case{4, StatisticsStage::Lists, true}, Case{100, StatisticsStage::Done, true}}) {
        SCOPED_TRACE(c.stopAt);
        StopRequest stop;
        qint64 lastPosition = 0;
        const DowntimeResult result =
            DowntimeStatistics::Calculate(table, rows, stop, [&](const Progress& p) {
                lastPosition = p.rowsDone;
                if (p.rowsDone >= c.stopAt) stop.Request();
            });
        EXPECT_EQ(result.Stage, c.stage);
        EXPECT_EQ(result.Lists.size(), c.listsKept ? 2u : 0u);
        EXPECT_EQ(lastPosition, c.stage == StatisticsStage::Done ? 6 : c.stopAt);
        if (c.stage == StatisticsStage::Done) {
            EXPECT_EQ(result.Lists[0].Total.Gesamt, H);
        }
    }
}
