// The log's view without widgets: filter, its text form and parser, typed sort and grouping.
// This program runs without a QApplication.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "core/view/LogFilterParser.h"
#include "core/view/LogView.h"
#include "core/view/RowSorter.h"
#include "core/view/ViewColumns.h"
#include "tests/support/TestLogTable.h"

using TestLogTable::Fill;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test starts from the same six rows.
// Expected results refer to rows by the index noted beside each one in SetUp, so inserting or
// reordering rows shifts the expected lists.
class LogViewTest : public ::testing::Test {
protected:
    // The values in a row are event number, WEA, Datum, IO, Niederschlag and Tageszaehler in
    // seconds, with {} for Null. 90000 is the '25:00:00' of the filter cases and -3600 the
    // '-01:00:00'.
    void SetUp() override {
        Fill(table, {
                        {5, 1, QDate(2024, 3, 2), 3, 1.5, 90000},  // 0 Start WEA
                        {3, 2, QDate(2024, 3, 1), {}, -0.5, 60},   // 1 Stop WEA
                        {5, 2, QDate(2024, 3, 1), 3, {}, -3600},   // 2 Start WEA
                        {3, 10, QDate(2024, 3, 3), 1, 12.25, 0},   // 3 Stop WEA
                        {31, 1, QDate(2024, 3, 2), 2, 1.5, {}},    // 4 Sonnenaufgang
                        {5, {}, QDate(2024, 3, 2), 3, 0, 60},      // 5 Start WEA, WEA Null
                    });
    }
    // Parses, filters, sorts and rebuilds in one go. A sortColumn of -1 leaves the rows in table
    // order. The result is returned by value because the view is gone when the method ends.
    std::vector<uint32_t> Shown(const QString& filterText, int sortColumn = -1,
                                bool descending = false) {
        const LogFilterParse parse = ParseLogFilter(filterText);
        EXPECT_TRUE(parse.filter) << parse.error.Message(QStringLiteral("uk")).toStdString();
        LogView view(&table);
        // EXPECT_TRUE only records a failure and carries on, so this check keeps an empty optional
        // from being dereferenced.
        if (parse.filter) view.SetFilter(*parse.filter);
        view.SetSort(sortColumn, descending);
        view.Rebuild();
        return view.ShownRows();
    }
    LogTable table;
};

TEST_F(LogViewTest, FilterTextSelectsTheRowsInTableOrSortOrder) {
    struct Case {
        const char* text;
        int sortColumn;
        bool descending;
        std::vector<uint32_t> rows;
    };
    // Event texts begin with two spaces, which belong to the value. Column names are accepted in
    // German or English and in any case, as [wtg] shows. Ties keep table order in both directions:
    // Datum descending gives 3, 0, 4, 5, 1, 2, with 0, 4, 5 sharing a date, so it is not the
    // ascending list reversed. WEA sorts as a number, which puts row 3 with its 10 after the rows
    // with 2.
    const Case cases[] = {
        {"", -1, false, {0, 1, 2, 3, 4, 5}},
        {"[Ereignis] = '  Start WEA'", -1, false, {0, 2, 5}},
        {"[Ereignis] = '  Start WEA' AND [WEA] IN (1, 2)", -1, false, {0, 2}},
        {"([WEA] = 2 OR [WEA] IS NULL)", -1, false, {1, 2, 5}},
        {"[IO] IS NULL", -1, false, {1}},
        {"[Event] IN ('  Stop WEA', '  Sonnenaufgang') and [wtg] = 1", -1, false, {4}},
        {"[Datum] = '01.03.2024'", -1, false, {1, 2}},
        {"[Niederschlag] IN ('-0,5', '1,5')", -1, false, {0, 1, 4}},
        {"[Tageszaehler] IN ('-01:00:00', '25:00:00')", -1, false, {0, 2}},
        // Sort: typed (dates, negative numbers, counters), stable, Null first.
        {"", ViewColumns::Datum, false, {1, 2, 0, 4, 5, 3}},
        {"", ViewColumns::Datum, true, {3, 0, 4, 5, 1, 2}},
        {"", ViewColumns::Niederschlag, false, {2, 1, 5, 0, 4, 3}},
        {"", ViewColumns::Tageszaehler, false, {4, 2, 3, 1, 5, 0}},
        {"", ViewColumns::WEA, false, {5, 0, 4, 1, 2, 3}},
        {"[IO] IN (2, 3)", ViewColumns::Ereignis, true, {0, 2, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shown(QString::fromUtf8(c.text), c.sortColumn, c.descending), c.rows);
    }
}

// The radix sort against a plain stable comparison sort of the same order keys, on every
// column and in both directions: Nulls, negative and positive numbers of any size (keys too wide
// to share a word with the position), repeated values and pooled texts.
TEST(LogViewSort, AgreesWithAStableComparisonSortOnEveryColumn) {
    // The fixed seed repeats the same number sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    // Turns about one value in five into Null. The argument is evaluated before the Null draw, so
    // its random numbers are used up either way.
    auto maybe = [&](auto value) -> std::optional<decltype(value)> {
        if (random() % 5 == 0) return std::nullopt;
        return value;
    };
    LogTable table;
    const QString statuses[] = {QStringLiteral("RUN"), QStringLiteral("stop"),
                                QStringLiteral("Run"), QStringLiteral("ERR")};
    for (int i = 0; i < 3000; ++i) {
        LogRecord r;
        // Position falls from 3000 to 1 as the row index rises, so an ascending sort has to turn
        // the whole table round.
        r.Position = 3000 - i;
        r.Datum = maybe(QDate(2020, 1, 1).addDays(int(random() % 900)));
        r.Uhrzeit = maybe(int(random() % 86400));
        r.IO = maybe(int(random() % 12));
        r.WEA = maybe(int(random() % 4) - 1);
        r.HiddenTageszaehler = maybe(int(random() % 200000) - 100000);
        r.HiddenJahreszaehler = maybe(int(random() % 7));
        r.Niederschlag = maybe(double(int(random() % 2001) - 1000) / 8);
        // Whole numbers from 0 to 999 scaled by 2^-40 to 2^39, so very small and very large
        // magnitudes meet in one column.
        r.Windgeschwindigkeit = maybe(std::ldexp(double(random() % 1000), int(random() % 80) - 40));
        // Gives -0.0, -1 or -2: negating a double zero keeps the sign bit, so negative zero is
        // among the sorted values.
        r.Rotordrehzahl = maybe(-double(random() % 3));
        r.Gondelposition = maybe(double(random()) / 7);
        r.Leistung = maybe(double(random() % 4000) - 2000);
        r.Temperatur = maybe(-1e300 * double(random() % 3));
        // One value or Null, so nearly every comparison is a tie and the result rests on
        // stability.
        r.Luftfeuchte = maybe(0.5);
        r.StatusWEA = maybe(statuses[random() % 4]);
        // Set without maybe() because the next line dereferences it to build the text.
        r.HiddenEreignis = int(random() % 40);
        r.Ereignis = maybe(QStringLiteral("  E%1").arg(*r.HiddenEreignis));
        table.Append(r);
    }
    // Taken after the last Append, so the ranks cover the texts of all rows.
    const std::vector<uint32_t> ranks = TextRanks(table.Texts());
    for (int column = 0; column < ViewColumns::Shown; ++column) {
        // Both sides order by OrderKey, so this test checks the sorting itself. The typed order of
        // the values is pinned by the literal row lists of the filter and sort test.
        std::vector<uint64_t> keys(size_t(table.RowCount()));
        for (qsizetype row = 0; row < table.RowCount(); ++row)
            keys[size_t(row)] =
                ViewColumns::OrderKey(column, ViewColumns::Key(table, row, column), ranks.data());
        for (bool descending : {false, true}) {
            std::vector<uint32_t> expected(keys.size());
            std::iota(expected.begin(), expected.end(), 0u);
            // Descending swaps the comparison instead of reversing the result, so equal keys stay
            // in row order. Keys 7, 9, 7 give rows 1, 0, 2, whereas reversing the ascending 0, 2,
            // 1 would give 1, 2, 0.
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                return descending ? keys[a] > keys[b] : keys[a] < keys[b];
            });
            LogView view(&table);
            view.SetSort(column, descending);
            view.Rebuild();
            EXPECT_EQ(view.ShownRows(), expected)
                << ViewColumns::Name(column).toStdString() << (descending ? " desc" : "");
        }
    }
}

TEST_F(LogViewTest, SwitchedOffFilterLetsAllPassAndGroupsFollowTheLevels) {
    LogView view(&table);
    view.SetFilter(*ParseLogFilter(QStringLiteral("[IO] = 3")).filter);
    view.SetFilterEnabled(false);
    // The order of the GroupBy calls sets the nesting: Ereignis is the outer level, WEA the inner
    // one.
    view.GroupBy(ViewColumns::Ereignis);
    view.GroupBy(ViewColumns::WEA);
    view.Rebuild();
    EXPECT_EQ(view.FilterText(QStringLiteral("de")), QString());
    ASSERT_EQ(view.ShownRows().size(), 6u);
    // Sonnenaufgang, Start WEA, Stop WEA; inside Start WEA: Null, 1, 2.
    ASSERT_EQ(view.TopGroupCount(), 3);
    // Top-level groups come first in Groups(), so index 1 is the second event text, Start WEA. Its
    // children are reached through firstChild, an index into the same list.
    const LogView::Group& start = view.Groups()[1];
    EXPECT_EQ(start.rowCount, 3);
    // ASSERT rather than EXPECT, since the next line uses firstChild as an index.
    ASSERT_EQ(start.childCount, 3);
    EXPECT_EQ(view.Groups()[size_t(start.firstChild)].key, ViewColumns::NullKey);
    EXPECT_EQ(view.ShownRows(), (std::vector<uint32_t>{4, 5, 0, 2, 1, 3}));

    // The filter survived being switched off, so it applies again without a new SetFilter. IO 3
    // leaves rows 0, 2 and 5, all Start WEA, and the WEA level orders them Null, 1, 2.
    view.SetFilterEnabled(true);
    view.Rebuild();
    EXPECT_EQ(view.FilterText(QStringLiteral("de")), QStringLiteral("[IO] = 3"));
    EXPECT_EQ(view.ShownRows(), (std::vector<uint32_t>{5, 0, 2}));
    EXPECT_EQ(view.FilterValues(ViewColumns::WEA).size(), 3u);  // Null, 1, 2 among IO 3
}

TEST_F(LogViewTest, FilterTextsRoundTripInEveryLanguage) {
    // These texts are already in the form the German printer writes, so they must come back
    // character for character. A quote inside a value is doubled, as in 'it''s'. Values need not
    // occur in the table, because parsing and printing work without it.
    const char* texts[] = {
        "[Ereignis] = '  Start WEA' AND [WEA] IN (1, 2)",
        "([IO] = 3 OR [IO] IS NULL)",
        "[Datum] IN ('01.03.2024', '03.03.2024') AND [Niederschlag] = '-0,5'",
        "[Tageszaehler] = '-01:00:00' AND [Status WEA] IS NULL",
        "([Ereignis] IN ('  it''s', '  Stop WEA') OR [Ereignis] IS NULL)",
        "[Position] IN (-3, 7) AND [Uhrzeit] = '01:00:05'",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const LogFilterParse german = ParseLogFilter(QString::fromUtf8(text));
        ASSERT_TRUE(german.filter) << german.error.Message(QStringLiteral("de")).toStdString();
        EXPECT_EQ(german.filter->Text(QStringLiteral("de")), QString::fromUtf8(text));
        for (const QString& language : {QStringLiteral("uk"), QStringLiteral("dk")}) {
            const QString printed = german.filter->Text(language);
            const LogFilterParse again = ParseLogFilter(printed);
            ASSERT_TRUE(again.filter) << printed.toStdString();
            EXPECT_EQ(again.filter->Text(language), printed);
            // Matching text alone would not notice a condition lost in printing, since the
            // shortened text would still round trip. Comparing with the filter parsed from German
            // does.
            EXPECT_TRUE(*again.filter == *german.filter) << printed.toStdString();
        }
    }
    // Input may use English names whatever the output language: Event is printed as Hændelse,
    // while WTG reads the same in Danish.
    EXPECT_EQ(ParseLogFilter(QStringLiteral("[Event] = '  x' AND [WTG] = 1"))
                  .filter->Text(QStringLiteral("dk")),
              QStringLiteral("[Hændelse] = '  x' AND [WTG] = 1"));
}

TEST(LogFilterParser, BadTextsGiveThePositionAndReasonAndNoFilter) {
    struct Case {
        const char* text;
        int position;
        const char* key;
    };
    // Positions count from 0 and point at the start of the offending part. Text that ends too
    // early reports its length, 13 for "[WEA] = 1 AND", while an unclosed quote or bracket reports
    // where it was opened. OR is accepted only between a condition and IS NULL on the same column,
    // and a column may appear once, with case ignored.
    const Case cases[] = {
        {"[Nirgends] = 1", 0, "strUnknownColumn"},
        {"WEA = 1", 0, "strExpected"},
        {"[WEA] = 1 AND", 13, "strExpected"},
        {"[WEA] = 1 [IO] = 2", 10, "strExpected"},
        {"[WEA] LIKE 1", 6, "strOperatorExpected"},
        {"[WEA] = 'eins'", 8, "strBadValue"},
        {"[Datum] = '31.02.2024'", 10, "strBadValue"},
        {"[Datum] = 01.03.2024", 10, "strQuoteExpected"},
        {"[Ereignis] = '  Start WEA", 13, "strUnclosedQuote"},
        {"[WEA] IN (1, 2", 14, "strExpected"},
        {"[WEA] IN ()", 10, "strValueExpected"},
        {"[WEA] = 1 AND [wea] = 2", 14, "strColumnTwice"},
        {"([WEA] = 1 OR [IO] IS NULL)", 14, "strOrSameColumn"},
        {"([WEA] = 1 OR [WEA] = 2)", 14, "strOrIsNull"},
        {"[WEA] IS NOT NULL", 9, "strExpected"},
        {"[WEA = 1", 0, "strExpected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LogFilterParse parse = ParseLogFilter(QString::fromUtf8(c.text));
        EXPECT_FALSE(parse.filter);
        EXPECT_EQ(parse.error.position, c.position);
        EXPECT_EQ(parse.error.key, QString::fromLatin1(c.key));
        // Checks that each reason also yields a message in Danish.
        EXPECT_FALSE(parse.error.Message(QStringLiteral("dk")).isEmpty());
    }
    // The message counts characters from 1 for the reader, so position 8 of the x is shown as
    // character 9.
    EXPECT_EQ(ParseLogFilter(QStringLiteral("[WEA] = x")).error.Message(QStringLiteral("uk")),
              QStringLiteral("Filter, character 9: 'x' is not a value of the column WEA"));
}

}  // namespace
