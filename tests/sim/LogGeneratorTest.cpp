#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/app/EventText.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"
#include "testlog/LogGenerator.h"

namespace {

LogGeneratorOptions YearAcrossNewYear(int level) {
    LogGeneratorOptions options;
    options.StartDate = QDate(2021, 3, 1);
    options.Days = 400;
    options.Seed = 42;
    options.ProtocolLevel = level;
    return options;
}

TEST(LogGeneratorTest, RowsKeepTheInvariantsOfTheLog) {
    LogTable table;
    LogGenerator::FillDays(table, YearAcrossNewYear(5));
    ASSERT_GT(table.RowCount(), 400 * 150);
    ASSERT_LT(table.RowCount(), 400 * 400);

    const TranslationTable logTexts("LogTexts");
    std::set<int> codes;
    std::map<int, int> lastDay, lastYear;  // per receptor
    std::map<int, QDate> lastDate;
    bool sawYearReset = false;
    for (qsizetype row = 0; row < table.RowCount(); ++row) {
        const LogRecord r = table.Record(row);
        ASSERT_EQ(r.Position, row + 1);
        if (row > 0) {
            const LogRecord p = table.Record(row - 1);
            ASSERT_TRUE(*p.Datum < *r.Datum || (*p.Datum == *r.Datum && *p.Uhrzeit <= *r.Uhrzeit))
                << "row " << row;
        }
        ASSERT_GE(*r.Uhrzeit, 0);
        ASSERT_LT(*r.Uhrzeit, 86400);
        ASSERT_EQ(r.Ereignis, FormatEventText(*r.HiddenEreignis, logTexts));
        codes.insert(*r.HiddenEreignis);
        // Values fit the record format: tenths, hundredths, whole degrees and kW.
        EXPECT_DOUBLE_EQ(*r.Windgeschwindigkeit, std::round(*r.Windgeschwindigkeit * 10) / 10);
        EXPECT_DOUBLE_EQ(*r.Niederschlag, std::round(*r.Niederschlag * 100) / 100);
        EXPECT_DOUBLE_EQ(*r.Leistung, std::round(*r.Leistung));
        EXPECT_TRUE(r.Temperatur && r.Luftfeuchte);

        const int io = *r.IO;
        if (io == 0) continue;
        const int day = *r.HiddenTageszaehler, year = *r.HiddenJahreszaehler;
        EXPECT_LE(day, 30 * 60);
        EXPECT_LE(year, 8 * 3600);
        if (lastDate.count(io)) {
            const bool newDay = lastDate[io] != *r.Datum;
            const bool newYear = lastDate[io].year() != r.Datum->year();
            if (newDay) {
                EXPECT_EQ(day, 0) << "day counter starts at 0, row " << row;
            } else {
                EXPECT_GE(day, lastDay[io]) << "row " << row;
            }
            if (newYear) {
                EXPECT_LT(year, lastYear[io]);
                sawYearReset = true;
            } else {
                EXPECT_GE(year, lastYear[io]) << "row " << row;
            }
        }
        lastDate[io] = *r.Datum;
        lastDay[io] = day;
        lastYear[io] = year;
    }
    EXPECT_TRUE(sawYearReset);
    // Every kind of event of a farm's year appears.
    for (int code :
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
          22, 23, 24, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 84, 85, 86, 87})
        EXPECT_TRUE(codes.count(code)) << "code " << code;
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](int c) { return c >= 40 && c <= 61; }));
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](int c) { return c >= 62 && c <= 83; }));
}

TEST(LogGeneratorTest, SameSeedSameRowsOtherSeedOtherRows) {
    LogGeneratorOptions options = YearAcrossNewYear(4);
    options.Days = 20;
    LogTable a, b, c;
    LogGenerator::FillDays(a, options);
    LogGenerator::FillDays(b, options);
    options.Seed = 43;
    LogGenerator::FillDays(c, options);
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (qsizetype row = 0; row < a.RowCount(); ++row) ASSERT_EQ(a.Record(row), b.Record(row));
    bool differs = a.RowCount() != c.RowCount();
    for (qsizetype row = 0; !differs && row < a.RowCount(); ++row)
        differs = !(a.Record(row) == c.Record(row));
    EXPECT_TRUE(differs);

    // Next after Reset repeats the log; FillRows gives exactly the asked number of rows.
    LogGenerator generator(options);
    LogRecord first, again;
    ASSERT_TRUE(generator.Next(first));
    generator.Reset();
    ASSERT_TRUE(generator.Next(again));
    EXPECT_EQ(first, again);
    LogTable rows;
    LogGenerator::FillRows(rows, 12345, options);
    EXPECT_EQ(rows.RowCount(), 12345);
}

TEST(LogGeneratorTest, LevelDecidesTheOptionalFields) {
    struct Case {
        int level;
        bool temperature, humidity, hundredths;
    };
    for (const Case& c : {Case{1, false, false, false}, Case{2, true, false, false},
                          Case{4, true, true, false}, Case{5, true, true, true}}) {
        LogGeneratorOptions options = YearAcrossNewYear(c.level);
        options.Days = 30;
        LogTable table;
        LogGenerator::FillDays(table, options);
        bool sawHundredths = false;
        for (qsizetype row = 0; row < table.RowCount(); ++row) {
            const LogRecord r = table.Record(row);
            ASSERT_EQ(r.Temperatur.has_value(), c.temperature) << c.level;
            ASSERT_EQ(r.Luftfeuchte.has_value(), c.humidity) << c.level;
            if (std::round(*r.Niederschlag * 10) / 10 != *r.Niederschlag) sawHundredths = true;
        }
        EXPECT_EQ(sawHundredths, c.hundredths) << c.level;
    }
}

TEST(LogGeneratorTest, RangeHoldsExactlyTheDaysOfTheSameLog) {
    LogGeneratorOptions options = YearAcrossNewYear(5);
    options.Days = 40;
    LogTable all, range;
    LogGenerator::FillDays(all, options);
    const QDate from(2021, 3, 10), to(2021, 3, 12);
    LogGenerator::FillRange(range, from, to, options);
    qsizetype firstRow = 0;
    while (*all.Datum(firstRow) < from) ++firstRow;
    ASSERT_GT(range.RowCount(), 0);
    for (qsizetype row = 0; row < range.RowCount(); ++row) {
        LogRecord expected = all.Record(firstRow + row);
        expected.Position = int(row + 1);
        ASSERT_EQ(range.Record(row), expected);
    }
    EXPECT_GT(*all.Datum(firstRow + range.RowCount()), to);
}

}  // namespace
