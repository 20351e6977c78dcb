// Filter, sort and grouping of the grid model over small tables.
#include <gtest/gtest.h>

#include <QBrush>

#include "core/app/EventText.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/LogGridModel.h"
#include "tests/support/TestLogTable.h"

using TestLogTable::Fill;

namespace {

// Lets a braced list stand inside EXPECT_EQ, where the commas of a bare one would split the
// macro's arguments.
std::vector<uint32_t> Rows(std::initializer_list<uint32_t> rows) {
    return rows;
}

// Keys of the values of a column whose display text (no unit) is one of texts.
std::vector<qint64> KeysOf(const LogGridModel& model, int column, const QStringList& texts) {
    // The result follows the order of FilterValues, not of texts. A text the column does not offer
    // is skipped without notice, and if none matches, the empty result passed to SetColumnFilter
    // removes the filter instead of hiding all rows.
    std::vector<qint64> keys;
    for (qint64 key : model.FilterValues(column))
        if (texts.contains(key == ViewColumns::NullKey ? QStringLiteral("NULL")
                                                       : model.ValueText(column, key)))
            keys.push_back(key);
    return keys;
}

// The offered values as display texts, in the order the column's filter list gives them, with Null
// spelled out.
QStringList ValueTexts(const LogGridModel& model, int column) {
    QStringList texts;
    for (qint64 key : model.FilterValues(column))
        texts << (key == ViewColumns::NullKey ? QStringLiteral("NULL")
                                              : model.ValueText(column, key));
    return texts;
}

// Six rows that the tests name by their table row, counted from 0. The model points to the table,
// so the table is declared first and outlives it.
class LogGridModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(table, {
                        {5, 1},   // 0 Start WEA, WEA 1
                        {3, 2},   // 1 Stop WEA, WEA 2
                        {5, 2},   // 2 Start WEA, WEA 2
                        {3, 10},  // 3 Stop WEA, WEA 10
                        {31, 1},  // 4 Sonnenaufgang, WEA 1
                        {5, {}},  // 5 Start WEA, WEA Null
                    });
        // Comes after Fill, so the model takes up all six rows.
        model.Attach();
    }
    LogTable table;
    LogGridModel model{&table};
};

TEST_F(LogGridModelTest, FilterValuesComeFromRowsPassingTheOtherColumnsFilters) {
    // Numbers sort by value, so 2 stands before 10, and Null comes first.
    EXPECT_EQ(ValueTexts(model, ViewColumns::WEA), (QStringList{"NULL", "1", "2", "10"}));
    model.SetColumnFilter(ViewColumns::Ereignis,
                          KeysOf(model, ViewColumns::Ereignis, {"  Stop WEA"}));
    EXPECT_EQ(model.ShownRows(), Rows({1, 3}));
    // WEA offers only the turbines that have a stop; the event column still offers all events.
    EXPECT_EQ(ValueTexts(model, ViewColumns::WEA), (QStringList{"2", "10"}));
    EXPECT_EQ(ValueTexts(model, ViewColumns::Ereignis),
              (QStringList{"  Sonnenaufgang", "  Start WEA", "  Stop WEA"}));
    // A second filter narrows the first; the first column's list follows the second filter.
    model.SetColumnFilter(ViewColumns::WEA, KeysOf(model, ViewColumns::WEA, {"2"}));
    // Rows 1 and 3 pass the event filter, and of these row 1 alone has WEA 2.
    EXPECT_EQ(model.ShownRows(), Rows({1}));
    // WEA 2 occurs in rows 1 (stop) and 2 (start), so the sunrise of row 4 is no longer offered.
    EXPECT_EQ(ValueTexts(model, ViewColumns::Ereignis), (QStringList{"  Start WEA", "  Stop WEA"}));
    // In this column the key of a value is the number itself.
    EXPECT_EQ(model.ColumnFilterKeys(ViewColumns::WEA), (std::vector<qint64>{2}));
}

TEST_F(LogGridModelTest, CombinedFiltersNullsSwitchingOffAndClearing) {
    model.SetColumnFilter(ViewColumns::Ereignis,
                          KeysOf(model, ViewColumns::Ereignis, {"  Start WEA"}));
    model.SetColumnFilter(ViewColumns::WEA, KeysOf(model, ViewColumns::WEA, {"NULL", "2"}));
    // Starts are rows 0, 2 and 5; row 0 has WEA 1 and falls out, row 5 stays because Null was
    // chosen as a value.
    EXPECT_EQ(model.ShownRows(), Rows({2, 5}));
    model.SetFilterEnabled(false);
    EXPECT_EQ(model.ShownRows().size(), 6u);
    // While switched off, the text of the filter in force is empty but the expression is kept, so
    // that switching on again brings back the same rows.
    EXPECT_EQ(model.FilterText(), QString());
    EXPECT_FALSE(model.FilterExpression().isEmpty());
    model.SetFilterEnabled(true);
    EXPECT_EQ(model.ShownRows(), Rows({2, 5}));
    model.SetColumnFilter(ViewColumns::WEA, {});  // removes only this column's filter
    EXPECT_EQ(model.ShownRows(), Rows({0, 2, 5}));
    model.ClearFilter();
    EXPECT_FALSE(model.HasFilter());
    EXPECT_EQ(model.ShownRows().size(), 6u);
}

TEST_F(LogGridModelTest, FilterTextForms) {
    struct Case {
        // Column and display texts, applied in this order. The second case names WEA 2 before 1
        // and still expects IN (1, 2), as KeysOf returns the keys in value order.
        std::vector<std::pair<int, QStringList>> filters;
        QString text;
    };
    const Case cases[] = {
        {{{ViewColumns::Ereignis, {"  Start WEA"}}}, "[Ereignis] = '  Start WEA'"},
        {{{ViewColumns::Ereignis, {"  Start WEA"}}, {ViewColumns::WEA, {"2", "1"}}},
         "[Ereignis] = '  Start WEA' AND [WEA] IN (1, 2)"},
        {{{ViewColumns::WEA, {"NULL"}}}, "[WEA] IS NULL"},
        {{{ViewColumns::WEA, {"NULL", "10"}}}, "([WEA] = 10 OR [WEA] IS NULL)"},
        {{{ViewColumns::Datum, {"01.03.2024"}}}, "[Datum] = '01.03.2024'"},
    };
    for (const Case& c : cases) {
        // Needed before each case: a filter left over would shorten the lists from which KeysOf
        // picks its keys.
        model.ClearFilter();
        for (const auto& [column, texts] : c.filters)
            model.SetColumnFilter(column, KeysOf(model, column, texts));
        EXPECT_EQ(model.FilterText(), c.text);
    }
    // The filter of the last case is still set; the caption in its text is translated while the
    // date keeps its form.
    model.SetLanguage(QStringLiteral("uk"));
    EXPECT_EQ(model.FilterText(), QStringLiteral("[Date] = '01.03.2024'"));
}

TEST(LogGridModelSort, SortsByTheColumnsTrueTypeAndKeepsTableOrderForTies) {
    LogTable table;
    Fill(table, {
                    {5, 10, QDate(2021, 1, 1), 1, 0.5, 360000},     // 0
                    {3, 2, QDate(2020, 12, 31), 2, -1.25, 359999},  // 1
                    {31, 2, QDate(2021, 1, 2), {}, {}, 5},          // 2
                    {5, {}, QDate(2020, 2, 1), 3, 12.0, {}},        // 3
                });
    LogGridModel model(&table);
    model.Attach();
    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<uint32_t> rows;
    };
    // Where values tie, the rows stand in table order in both directions: WEA 2 is in rows 1 and
    // 2, and 1 precedes 2 ascending as well as descending. Column -1 means no sorting and gives
    // back the table order.
    const Case cases[] = {
        {ViewColumns::Datum, Qt::AscendingOrder, {3, 1, 0, 2}},  // dates, not their texts
        {ViewColumns::Datum, Qt::DescendingOrder, {2, 0, 1, 3}},
        {ViewColumns::WEA, Qt::AscendingOrder, {3, 1, 2, 0}},   // Null first, 2 < 10, ties stay
        {ViewColumns::WEA, Qt::DescendingOrder, {0, 1, 2, 3}},  // Null last
        {ViewColumns::Niederschlag, Qt::AscendingOrder, {2, 1, 0, 3}},
        {ViewColumns::Tageszaehler, Qt::AscendingOrder, {3, 2, 1, 0}},  // 99:59:59 before 100:00:00
        {ViewColumns::Ereignis,
         Qt::AscendingOrder,
         {2, 0, 3, 1}},  // Sonnenaufgang, Start, Start, Stop
        {ViewColumns::IO, Qt::DescendingOrder, {3, 1, 0, 2}},
        {-1, Qt::AscendingOrder, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The cases run on one model, so a sort must not build on the one before. The descending
        // date sort leaves row 2 ahead of row 1, yet the WEA sort after it expects 1 ahead of 2.
        model.Sort(c.column, c.order);
        EXPECT_EQ(model.ShownRows(), c.rows) << "column " << c.column << " order " << c.order;
    }
}

TEST_F(LogGridModelTest, GroupsByOneAndTwoLevels) {
    // Reverses the table order, so that the order inside the groups can be told apart from it.
    model.Sort(ViewColumns::Position, Qt::DescendingOrder);
    model.GroupBy(ViewColumns::WEA);
    // Groups in value order (Null first), rows inside in the sort order.
    EXPECT_EQ(model.ShownRows(), Rows({5, 4, 0, 2, 1, 3}));
    ASSERT_EQ(model.rowCount(), 4);
    // Groups stand in the order Null, 1, 2, 10, so the third one is WEA 2 with table rows 2 and 1.
    const QModelIndex wea2 = model.index(2, 0);
    EXPECT_TRUE(model.IsGroupIndex(wea2));
    EXPECT_EQ(wea2.data(LogGridModel::GroupTextRole).toString(), QStringLiteral("WEA: 2 (2)"));
    ASSERT_EQ(model.rowCount(wea2), 2);
    EXPECT_EQ(model.index(0, ViewColumns::Ereignis, wea2).data().toString(),
              QStringLiteral("  Start WEA"));
    EXPECT_EQ(model.parent(model.index(0, 0, wea2)), wea2);
    // Positions of shown rows count data rows and leave out group rows: position 3 is table row 2,
    // the first one in group WEA 2.
    EXPECT_EQ(model.IndexOfShownRow(3).parent(), wea2);

    model.GroupBy(ViewColumns::Ereignis);  // second level
    // Fetched after the regrouping, since the indexes taken before it no longer describe the tree.
    const QModelIndex wea1 = model.index(1, 0);
    ASSERT_EQ(model.rowCount(wea1), 2);
    const QModelIndex sunrise = model.index(0, 0, wea1);
    // The group text drops the two leading blanks that the event has in its cell.
    EXPECT_EQ(sunrise.data(LogGridModel::GroupTextRole).toString(),
              QStringLiteral("Ereignis: Sonnenaufgang (1)"));
    EXPECT_EQ(model.GroupPath(sunrise).size(), 2u);
    // A path has one entry per level and leads back to the same group, which allows a group to be
    // found again after the tree was rebuilt.
    EXPECT_EQ(model.GroupIndexOfPath(model.GroupPath(sunrise)), sunrise);
    EXPECT_EQ(model.IndexOfShownRow(1).parent(), sunrise);

    model.GroupBy(ViewColumns::Ereignis, 0);  // moved to the outer level
    EXPECT_EQ(model.GroupColumns(), (std::vector<int>{ViewColumns::Ereignis, ViewColumns::WEA}));
    // Sunrise holds row 4; the starts follow by WEA as 5 (Null), 0 and 2; the stops as 1 (WEA 2)
    // and 3 (WEA 10).
    EXPECT_EQ(model.ShownRows(), Rows({4, 5, 0, 2, 1, 3}));
    model.Ungroup(ViewColumns::Ereignis);
    model.ClearGrouping();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_FALSE(model.IsGroupIndex(model.index(0, 0)));
}

TEST_F(LogGridModelTest, DetachShowsNothingAndAttachKeepsFilterSortAndCarriesEventFilter) {
    model.SetColumnFilter(ViewColumns::Ereignis,
                          KeysOf(model, ViewColumns::Ereignis, {"  Start WEA", "  Sonnenaufgang"}));
    model.Sort(ViewColumns::WEA, Qt::DescendingOrder);
    EXPECT_EQ(model.FilterText(),
              QStringLiteral("[Ereignis] IN ('  Sonnenaufgang', '  Start WEA')"));
    // Empties the rows but keeps filter and sort order for the next Attach.
    model.Detach();
    EXPECT_TRUE(model.ShownRows().empty());
    EXPECT_EQ(model.rowCount(), 0);
    // A language switch rewrites the event texts while the grid is detached.
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(QStringLiteral("uk"));
    table.RewriteEventTexts([&](int code) { return FormatEventText(code, texts); },
                            QStringLiteral("  "));
    model.SetLanguage(QStringLiteral("uk"));
    model.Attach();
    // Rows 0, 2, 4 and 5 pass the carried filter; by falling WEA that is 2, then 0 and 4 with WEA
    // 1 in table order, then Null.
    EXPECT_EQ(model.ShownRows(), Rows({2, 0, 4, 5}));
    // Carried to the new texts and kept in text order ("Start WTG" before "Sunrise" now).
    EXPECT_EQ(model.FilterText(), QStringLiteral("[Event] IN ('  Start WTG', '  Sunrise')"));
}

TEST_F(LogGridModelTest, CellsShowDisplayTextsAlignmentAndMarkingColour) {
    // Replaces the six rows of the fixture, so the model has to attach again before it is asked
    // for cells.
    Fill(table, {{5, 1, QDate(2024, 3, 1), 1, 1.5}});
    model.Attach();
    EXPECT_EQ(model.index(0, ViewColumns::Datum).data().toString(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(model.index(0, ViewColumns::Niederschlag).data().toString(),
              QStringLiteral("1,5 mm/h"));
    EXPECT_EQ(model.index(0, ViewColumns::RecId).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(model.index(0, ViewColumns::HiddenEreignis).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(model.index(0, ViewColumns::Ereignis).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, ViewColumns::WEA).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    // An invalid value means no colour of its own, so the view paints its normal background.
    EXPECT_FALSE(model.index(0, ViewColumns::WEA).data(Qt::BackgroundRole).isValid());
    // Changed on the object the model hands out; MarkingsChanged then tells the model about it.
    // The row's event is a start, and its colour is expected in the WEA cell, not just in the
    // event cell.
    model.Markings().SetEnabled(RowMarkingIndex(QStringLiteral("StartWEA")), true);
    model.MarkingsChanged();
    EXPECT_EQ(model.index(0, ViewColumns::WEA).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0xD6, 0xFF, 0xD6));
    EXPECT_EQ(model.headerData(ViewColumns::Ereignis, Qt::Horizontal).toString(),
              QStringLiteral("  Ereignis"));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

}  // namespace
