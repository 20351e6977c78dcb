// What must hold for any log: generated wind-farm logs, shown filtered, reordered and with
// damaged rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "core/app/StopRequest.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/ShadowStatistics.h"
#include "testlog/LogGenerator.h"
#include "tests/support/TestLogTable.h"

namespace {

using Rows = std::vector<qsizetype>;

// One way of showing a table: the row indices in shown order, and a name that appears in the trace
// when a check fails.
struct View {
    const char* name;
    Rows rows;
};

// The shown rows in several ways a grid may show them.
std::vector<View> Views(const LogTable& table, std::mt19937& rng) {
    const Rows all = TestLogTable::AllRows(table);
    // Keeps about seven rows in ten, still in table order.
    Rows filtered;
    for (qsizetype row : all)
        if (rng() % 10 < 7) filtered.push_back(row);
    Rows shuffled = filtered;
    // Works on the filtered rows, so this view has gaps as well as a random order. Both this and
    // the filter draw from the caller's generator, so adding a draw changes every later view and
    // table.
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    return {{"all rows", all},
            {"filtered", filtered},
            {"newest first", Rows(all.rbegin(), all.rend())},
            {"shuffled", shuffled}};
}

// A copy of the table with damaged rows: codes swapped for other statistics codes, and Null
// turbine, receptor, date, time or counter.
LogTable Damaged(const LogTable& table, std::mt19937& rng) {
    // Includes all eight shadow codes along with others, so a swapped code can move a row into a
    // statistic, out of it or to another cause.
    static const int codes[] = {1,  2,  3,  5,  6,  7,  8,  9,  10, 12, 13, 16, 17, 18, 19,
                                20, 21, 22, 23, 24, 25, 28, 29, 30, 35, 36, 37, 86, 87};
    LogTable out;
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        LogRecord r = table.Record(row);
        if (rng() % 4 == 0) r.HiddenEreignis = codes[rng() % std::size(codes)];
        if (rng() % 50 == 0) r.WEA.reset();
        if (rng() % 50 == 0) r.IO.reset();
        if (rng() % 80 == 0) r.Datum.reset();
        if (rng() % 80 == 0) r.Uhrzeit.reset();
        if (rng() % 40 == 0) r.HiddenJahreszaehler.reset();
        // Comes after the reset above, so a row that just lost its counter may get one again. The
        // value lies between -999 and 0, and the 0 is still a valid counter. The cast comes before
        // the minus sign because the generator gives unsigned numbers.
        if (rng() % 60 == 0) r.HiddenJahreszaehler = -int(rng() % 1000);
        // Each row is appended, damaged or not, so row numbers match those of the source table.
        out.Append(r);
    }
    return out;
}

// The shown rows copied into a table of their own, stored in another order and stripped of
// everything the statistics do not read; returns the rows in shown order.
Rows CopyShownRows(const LogTable& table, const Rows& rows, LogTable& copy, std::mt19937& rng) {
    // Holds, for each shown row, its place in the new table. With places 2, 0, 1 the first shown
    // row is stored as row 2, and the returned indices 2, 0, 1 read the rows back in shown order.
    std::vector<size_t> places(rows.size());
    std::iota(places.begin(), places.end(), size_t(0));
    std::shuffle(places.begin(), places.end(), rng);
    std::vector<LogRecord> records(rows.size());
    Rows shown(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        LogRecord r = table.Record(rows[i]);
        // Starts empty and receives only the fields the statistics may depend on. If a calculation
        // begins to read another field, it has to be copied here too, or the comparison of the
        // results will fail.
        LogRecord bare;
        bare.Position = r.Position;
        bare.Datum = r.Datum;
        bare.Uhrzeit = r.Uhrzeit;
        bare.IO = r.IO;
        bare.WEA = r.WEA;
        bare.HiddenEreignis = r.HiddenEreignis;
        bare.HiddenJahreszaehler = r.HiddenJahreszaehler;
        bare.HiddenTageszaehler = r.HiddenTageszaehler;
        // Differs from the text of the source row, so a result that depended on the event text
        // would show up.
        bare.Ereignis = QStringLiteral("  other text");
        records[places[i]] = bare;
        shown[i] = qsizetype(places[i]);
    }
    // The indices returned are places in records, so they fit only if the copy is empty at the
    // start.
    for (const LogRecord& r : records) copy.Append(r);
    return shown;
}

qint64 CountCodes(const LogTable& table, const Rows& rows, bool (*isEvent)(int)) {
    qint64 n = 0;
    for (qsizetype row : rows) {
        // Looks at the code alone. Rows with a fitting code but no date, time or counter are
        // counted too, which is why the checks compare this number with events plus skipped rows.
        // A row without a code counts for neither statistic.
        const auto code = table.Int(row, LogField::HiddenEreignis);
        if (code && isEvent(*code)) ++n;
    }
    return n;
}

void CheckShadow(const ShadowResult& result, qint64 shadowRows) {
    ASSERT_EQ(result.Stage, StatisticsStage::Done);
    qint64 events = 0;
    for (size_t i = 0; i < result.Lists.size(); ++i) {
        const ShadowList& liste = result.Lists[i];
        if (i > 0) {
            // Strictly less means that receptors ascend and that none has two lists.
            EXPECT_LT(result.Lists[i - 1].IO, liste.IO);
        }
        ASSERT_FALSE(liste.Events.empty());
        for (const TEreignis& e : liste.Events) {
            EXPECT_EQ(e.IO, liste.IO);
            EXPECT_EQ(e.Markierung, 0);
            EXPECT_GE(e.Jahreszaehler, 0);
        }
        // The level of the last event counts in full since the last reset at least.
        EXPECT_GE(liste.Total.Tatsaechlich, liste.Events.back().Jahreszaehler);
        EXPECT_EQ(liste.Total.MaxMoeglich, 0);
        events += qint64(liste.Events.size());
    }
    EXPECT_GE(result.Skipped, 0);
    // No row gets lost: each row with a shadow code is either collected as an event or counted as
    // skipped.
    EXPECT_EQ(events + result.Skipped, shadowRows);
}

// Marks seen over all runs, to show that the runs reach assumed and unpaired events.
struct MarkCounts {
    qint64 assumed = 0;
    qint64 unpaired = 0;
};

// Checks the layout of each turbine's list: first the assumed stops with negative codes, then the
// events taken from rows. The marks are added to the caller's counts, which run on over all calls.
void CheckDowntime(const DowntimeResult& result, qint64 downtimeRows, MarkCounts& marks) {
    ASSERT_EQ(result.Stage, StatisticsStage::Done);
    qint64 collected = 0;
    for (size_t i = 0; i < result.Lists.size(); ++i) {
        const DowntimeList& liste = result.Lists[i];
        if (i > 0) {
            EXPECT_LT(result.Lists[i - 1].WEA, liste.WEA);
        }
        const auto firstCollected =
            std::find_if(liste.Events.begin(), liste.Events.end(),
                         [](const TStandzeitEreignis& e) { return e.Ereigniscode >= 0; });
        // A turbine appears only because of at least one logged event. The check also has to come
        // before the loop, which reads the date of this event.
        ASSERT_NE(firstCollected, liste.Events.end());
        std::set<int> assumedCodes;
        int unsure = 0;
        for (auto it = liste.Events.begin(); it != liste.Events.end(); ++it) {
            const TStandzeitEreignis& e = *it;
            EXPECT_EQ(e.WEA, liste.WEA);
            if (it < firstCollected) {
                EXPECT_GE(e.Ereigniscode, -9);
                EXPECT_LE(e.Ereigniscode, -1);
                // The insert reports false for a code already in the set, so each cause has at
                // most one assumed stop per turbine.
                EXPECT_TRUE(assumedCodes.insert(e.Ereigniscode).second);
                EXPECT_EQ(e.Markierung, 2);
                EXPECT_EQ(e.Position, 0);
                EXPECT_EQ(e.Uhrzeit, 0);
                // An assumed stop is placed at midnight of the day of the turbine's first logged
                // event.
                EXPECT_EQ(e.Datum, firstCollected->Datum);
            } else {
                EXPECT_GE(e.Ereigniscode, 0);
                EXPECT_TRUE(e.Markierung == 1 || e.Markierung == 3) << e.Markierung;
                // Only events from rows are counted. Assumed ones have no row behind them and
                // would upset the balance with the skipped rows at the end.
                ++collected;
            }
            if (e.Markierung == 2 || e.Markierung == 3) ++unsure;
            marks.assumed += e.Markierung == 2;
            marks.unpaired += e.Markierung == 3;
        }
        const TStandzeitSumme& s = liste.Total;
        // Assumed and unpaired events together make up the uncertain ones, marks 2 and 3.
        EXPECT_EQ(s.Unsicher, unsure);
        for (qint64 figure : {s.Gesamt, s.Schattenwurf, s.Fledermausschutz, s.Abschaltkalender,
                              s.Lastmanagement, s.Schallschutz, s.Sektorabschaltung, s.Vogelschutz})
            EXPECT_GE(figure, 0);
    }
    EXPECT_GE(result.Skipped, 0);
    EXPECT_EQ(collected + result.Skipped, downtimeRows);
}

}  // namespace

TEST(StatisticsProperties, HoldForGeneratedLogs) {
    MarkCounts marks;
    // Each seed gives another farm, from 3 turbines and 4 receptors up to 6 and 7. With two tables
    // and four views each, the checks run 32 times.
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        LogGeneratorOptions options;
        options.Seed = seed;
        options.Days = 21;
        options.StartDate = QDate(2020, 12, 20);  // over the turn of the year
        options.Turbines = int(2 + seed);
        options.Receptors = int(3 + seed);
        LogTable generated;
        LogGenerator::FillDays(generated, options);
        std::mt19937 rng{uint32_t(seed)};
        // Damaged once per seed, before the views are made, so all four views show the same
        // damage.
        const LogTable damaged = Damaged(generated, rng);
        // Pointers avoid copying the tables and also tell the two apart in the trace and in the
        // checks on skipped rows.
        for (const LogTable* table : std::initializer_list<const LogTable*>{&generated, &damaged}) {
            for (const View& view : Views(*table, rng)) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << view.name
                                                << (table == &damaged ? ", damaged" : ""));
                StopRequest stop;
                const ShadowResult shadow = ShadowStatistics::Calculate(*table, view.rows, stop);
                const DowntimeResult downtime =
                    DowntimeStatistics::Calculate(*table, view.rows, stop);
                CheckShadow(shadow, CountCodes(*table, view.rows, ShadowStatistics::IsShadowEvent));
                CheckDowntime(downtime,
                              CountCodes(*table, view.rows, DowntimeStatistics::IsDowntimeEvent),
                              marks);
                // Generated rows are complete; the damaged ones are not.
                EXPECT_EQ(shadow.Skipped > 0, table == &damaged);
                EXPECT_EQ(downtime.Skipped > 0, table == &damaged);

                // The same rows in the same order, held elsewhere, give the same result.
                LogTable copy;
                const Rows shown = CopyShownRows(*table, view.rows, copy, rng);
                // Compares the whole result, events and period included. A difference would mean
                // that the calculation depends on where a row is stored, or on a field that was
                // not copied, and not just on the shown order.
                EXPECT_TRUE(ShadowStatistics::Calculate(copy, shown, stop) == shadow);
                EXPECT_TRUE(DowntimeStatistics::Calculate(copy, shown, stop) == downtime);
            }
        }
    }
    // Without these two, the rules for assumed and unpaired events could pass simply because no
    // run ever produced one.
    EXPECT_GT(marks.assumed, 0);
    EXPECT_GT(marks.unpaired, 0);
}
