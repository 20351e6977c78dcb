// The grid widget under offscreen: menus, header drop-down, filter bar, group-by box, settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "core/app/EventText.h"
#include "core/app/ProgramDir.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/FlatView.h"
#include "gui/grid/GridFilterBar.h"
#include "gui/grid/GridFilterListModel.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/GridGroupByBox.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/GroupView.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "tests/support/TestLogTable.h"

namespace {

// Four rows: 0 start and 3 sunrise at WEA 1, 1 stop and 2 start at WEA 2. The grid points to the
// table, so the table is declared first and destroyed last. The grid is not shown here; tests that
// need layout, painting or mouse clicks show it themselves.
class LogGridWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLogTable::Fill(table, {{5, 1}, {3, 2}, {5, 2}, {31, 1}});
        grid.resize(900, 400);
        grid.AttachTable();
    }
    LogTable table;
    LogGrid grid{&table};
};

// Clicks an entry of an open menu.
void ClickEntry(QMenu& menu, QAction* action) {
    // Sent to the middle of the entry's rectangle, so the menu has to be laid out: callers open it
    // and wait until it is exposed.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
}

TEST_F(LogGridWidgetTest, FirstStartShowsNoColumnAndPointsToTheViewMenu) {
    grid.ApplySettings(WindowSettings{});
    for (int n = 0; n < GridColumnCount; ++n) EXPECT_FALSE(grid.IsColumnVisible(n));
    EXPECT_FALSE(grid.AnyColumnShown());
    EXPECT_FALSE(grid.IsGroupByBoxVisible());
    WindowSettings stored;
    // Starts with everything switched on, so the check below proves that StoreSettings writes the
    // hidden columns as false and does not merely leave them out.
    stored.Colums.fill(true);
    grid.StoreSettings(stored);
    for (bool shown : stored.Colums) EXPECT_FALSE(shown);
    EXPECT_EQ(stored.RowColors.size(), 39u);
}

TEST_F(LogGridWidgetTest, SettingsRoundTrip) {
    WindowSettings in;
    in.Colums[1] = in.Colums[15] = true;
    in.ColumsWidth[1] = 120;
    in.ColumsWidth[7] = 55;  // hidden column keeps its width
    in.RowColors[QStringLiteral("StopWEA")] = true;
    in.RowColors[QString::fromUtf8("Zul\u00e4ssigeTagesbelastungErreicht")] = true;
    in.ErweiteterFilter = true;
    grid.ApplySettings(in);
    EXPECT_TRUE(grid.IsColumnVisible(1));
    EXPECT_EQ(grid.Header()->sectionSize(1), 120);
    EXPECT_TRUE(grid.IsGroupByBoxVisible());
    // Changed after the settings were applied, so the stored width has to come from the grid and
    // not from what it was given.
    grid.SetColumnWidth(15, 300);  // as if dragged
    WindowSettings out;
    grid.StoreSettings(out);
    EXPECT_EQ(out.Colums, in.Colums);
    EXPECT_EQ(out.ColumsWidth[1], 120);
    EXPECT_EQ(out.ColumsWidth[7], 55);
    EXPECT_EQ(out.ColumsWidth[15], 300);
    EXPECT_TRUE(out.RowColors[QStringLiteral("StopWEA")]);
    EXPECT_TRUE(out.RowColors[QString::fromUtf8("Zul\u00e4ssigeTagesbelastungErreicht")]);
    EXPECT_FALSE(out.RowColors[QStringLiteral("StartWEA")]);
    EXPECT_TRUE(out.ErweiteterFilter);
}

TEST_F(LogGridWidgetTest, ViewMenuTogglesColumnsAndStaysOpen) {
    QMenu menu;
    grid.PopulateViewMenu(&menu);
    // One entry per column in column order, so an index into actions() is also the column number
    // in the checks below.
    ASSERT_EQ(menu.actions().size(), 16);
    // iconText(): an entry's text without its mnemonic.
    EXPECT_EQ(menu.actions()[5]->iconText(), QString::fromUtf8("Tagesz\u00e4hler"));
    EXPECT_EQ(menu.actions()[15]->iconText(), QStringLiteral("Ereignis"));
    // popup() returns at once, unlike exec(), so the test can go on to click into the open menu.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ClickEntry(menu, menu.actions()[4]);
    EXPECT_TRUE(grid.IsColumnVisible(4));
    EXPECT_TRUE(menu.actions()[4]->isChecked());
    // A plain QMenu closes once an entry is clicked; this one stays so that several columns can be
    // switched in one go.
    EXPECT_TRUE(menu.isVisible());
    ClickEntry(menu, menu.actions()[4]);
    EXPECT_FALSE(grid.IsColumnVisible(4));
    // The other direction: the column is switched on from the grid and the check mark in the open
    // menu has to follow.
    grid.SetColumnVisible(2, true);  // settings keep the entry in step
    EXPECT_TRUE(menu.actions()[2]->isChecked());
    // The entries made above are relabelled in place; the menu is not filled again.
    grid.SetLanguage(QStringLiteral("uk"));
    EXPECT_EQ(menu.actions()[5]->iconText(), QStringLiteral("Daycounter"));
    EXPECT_EQ(grid.Model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("PI"));
    grid.SetLanguage(QStringLiteral("dk"));
    EXPECT_EQ(menu.actions()[15]->iconText(), QString::fromUtf8("H\u00e6ndelse"));
}

TEST_F(LogGridWidgetTest, MarkingMenuInMenuOrderTranslatesAndColoursAtOnce) {
    QMenu menu;
    grid.PopulateMarkingMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 39);
    EXPECT_EQ(menu.actions()[0]->iconText(), QStringLiteral("Start WEA"));
    EXPECT_EQ(menu.actions()[37]->iconText(), QStringLiteral("Start WEA Vogelschutz"));
    EXPECT_EQ(menu.actions()[38]->iconText(), QStringLiteral("Stop WEA Vogelschutz"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ClickEntry(menu, menu.actions()[0]);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(grid.IsMarkingEnabled(RowMarkingIndex(QStringLiteral("StartWEA"))));
    // Row 0 is a start and row 1 a stop, so the marking for starts may colour only the first.
    const QModelIndex start = grid.Model()->index(0, ViewColumns::WEA);
    const QModelIndex stop = grid.Model()->index(1, ViewColumns::WEA);
    EXPECT_EQ(start.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xD6FFD6));
    EXPECT_FALSE(stop.data(Qt::BackgroundRole).isValid());
    // English: the same rows stay marked once the event texts are English.
    grid.DetachTable();
    // Same steps as for any change of language: texts are rewritten while the grid is detached,
    // and the grid attaches again once it has the new language.
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(QStringLiteral("uk"));
    table.RewriteEventTexts([&](int code) { return FormatEventText(code, texts); },
                            QStringLiteral("  "));
    grid.SetLanguage(QStringLiteral("uk"));
    grid.AttachTable();
    // The entry created under German carries the English text now, and the marking it switched on
    // still finds the start row.
    EXPECT_EQ(menu.actions()[0]->iconText(), QStringLiteral("Start WTG"));
    EXPECT_EQ(
        grid.Model()->index(0, ViewColumns::WEA).data(Qt::BackgroundRole).value<QBrush>().color(),
        QColor(0xD6FFD6));
}

// Paints one cell as the view does, on white, into an image wider than the cell.
QImage PaintCell(QAbstractItemView* view, const QModelIndex& index, int width, bool selected) {
    // Builds by hand the option a view would pass to its delegate; initFrom takes palette, font
    // and state from the view.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, width, 20);
    // Set even when the view has no focus. The selection colour therefore has to depend on the
    // view's real focus, which is what the test below compares.
    option.state |= QStyle::State_HasFocus;
    if (selected) option.state |= QStyle::State_Selected;
    // The 60 spare pixels to the right stay white unless the delegate paints past the cell's edge.
    QImage image(width + 60, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->itemDelegate()->paint(&painter, option, index);
    return image;
}

// Columns [from, to) of an image that hold ink darker than mid grey.
bool HasInk(const QImage& image, int from, int to) {
    // Text counts as ink, a marking colour does not: the light green D6FFD6 has a grey value of
    // 234, far above the limit of 128.
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST_F(LogGridWidgetTest, SelectedRowShowsSelectionOnlyWithFocusAndCellsStayInTheirColumn) {
    grid.SetMarkingEnabled(RowMarkingIndex(QStringLiteral("StartWEA")), true);
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QAbstractItemView* view = grid.View();
    const QModelIndex start = grid.Model()->index(0, ViewColumns::WEA);
    view->clearFocus();
    QImage unfocused = PaintCell(view, start, 60, true);
    // A pixel near the corner, where the centred text does not reach, so it shows the background
    // alone.
    EXPECT_EQ(unfocused.pixelColor(1, 1), QColor(0xD6FFD6));  // the marking, no selection
    EXPECT_TRUE(HasInk(unfocused, 0, 60));                    // "5"
    // A long text is cut at its column's edge.
    const QImage narrow = PaintCell(view, grid.Model()->index(0, ViewColumns::Ereignis), 30, false);
    EXPECT_TRUE(HasInk(narrow, 0, 30));
    // The image is 90 pixels wide for a cell of 30, so any ink from 30 on is text that ran out of
    // its column.
    EXPECT_FALSE(HasInk(narrow, 30, 90));
    grid.activateWindow();
    view->setFocus();
    // The checks so far work without focus; those after this line need it, so a platform that
    // grants none skips just these.
    if (!view->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    // With focus the selection colour covers the marking, and an unselected cell keeps the marking
    // as before.
    EXPECT_EQ(PaintCell(view, start, 60, true).pixelColor(1, 1),
              view->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(PaintCell(view, start, 60, false).pixelColor(1, 1), QColor(0xD6FFD6));
}

// Without grouping a flat view shows the rows, with grouping the tree; the two keep widths,
// columns, row height and the focus in step.
TEST_F(LogGridWidgetTest, FlatAndGroupedViewsTakeTurnsAndKeepColumnsInStep) {
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.SetColumnVisible(ViewColumns::Ereignis, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // View() returns whichever of the two is in use, so it has to be asked again after grouping
    // changes.
    EXPECT_EQ(grid.View(), grid.Flat());
    EXPECT_TRUE(grid.Grouped()->isHidden());
    grid.Flat()->horizontalHeader()->resizeSection(ViewColumns::WEA, 140);  // as if dragged
    EXPECT_EQ(grid.ColumnWidth(ViewColumns::WEA), 140);
    grid.activateWindow();
    grid.Flat()->setFocus();
    // Remembered because some platforms give no focus. The later checks then demand that focus
    // moves to the other view only if there was one to move.
    const bool focus = grid.Flat()->hasFocus();
    // The rows change while the tree is hidden; shown, it lays out what is there now.
    grid.Model()->SetColumnFilter(ViewColumns::WEA, {2});
    grid.GroupByColumn(ViewColumns::WEA);
    ASSERT_EQ(grid.View(), grid.Grouped());
    EXPECT_TRUE(grid.Flat()->isHidden());
    EXPECT_EQ(grid.Header(), grid.Grouped()->header());
    // The width was dragged in the flat view's header and has to arrive in the tree's own header,
    // as do the hidden columns.
    EXPECT_EQ(grid.Header()->sectionSize(ViewColumns::WEA), 140);
    EXPECT_FALSE(grid.Header()->isSectionHidden(ViewColumns::Ereignis));
    EXPECT_TRUE(grid.Header()->isSectionHidden(0));
    EXPECT_TRUE(!focus || grid.Grouped()->hasFocus());
    grid.ExpandAllGroups();
    ASSERT_EQ(grid.ShownRowCount(), 2);
    // The filter on WEA 2 leaves table rows 1 and 2 in one group; this is the second of them. The
    // group must be open, or the row would have no rectangle.
    const QModelIndex leaf = grid.Model()->IndexOfShownRow(1, ViewColumns::WEA);
    const QRect leafRect = grid.Grouped()->visualRect(leaf);
    ASSERT_TRUE(leafRect.isValid());
    // Going from index to rectangle and back shows that the tree laid out the rows that changed
    // while it was hidden.
    EXPECT_EQ(grid.Grouped()->indexAt(leafRect.center()), leaf);
    EXPECT_EQ(leaf.data().toString(), QStringLiteral("2"));

    // The same in the other direction: a width dragged in the tree has to reach the flat view.
    grid.Grouped()->header()->resizeSection(ViewColumns::Ereignis, 200);
    grid.ClearGrouping();
    ASSERT_EQ(grid.View(), grid.Flat());
    EXPECT_TRUE(grid.Grouped()->isHidden());
    EXPECT_EQ(grid.Header()->sectionSize(ViewColumns::Ereignis), 200);
    EXPECT_EQ(grid.ColumnWidth(ViewColumns::Ereignis), 200);
    // Both views use one row height, so rows do not change size when grouping is switched.
    EXPECT_EQ(grid.Flat()->rowHeight(0), leafRect.height());
    EXPECT_TRUE(!focus || grid.Flat()->hasFocus());
}

TEST_F(LogGridWidgetTest, HomeAndEndGoToTheFirstAndLastRowInTheSameColumn) {
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.SetColumnVisible(ViewColumns::Ereignis, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QAbstractItemView* view = grid.View();
    view->setCurrentIndex(grid.Model()->index(1, ViewColumns::WEA));
    // A plain QTableView takes Home and End to the first and last column of the row, and with Ctrl
    // to a corner. Here both forms change the row and leave the column alone.
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        QTest::keyClick(view, Qt::Key_End, modifiers);
        EXPECT_EQ(view->currentIndex(), grid.Model()->index(3, ViewColumns::WEA));
        QTest::keyClick(view, Qt::Key_Home, modifiers);
        EXPECT_EQ(view->currentIndex(), grid.Model()->index(0, ViewColumns::WEA));
    }
    grid.SortByColumn(ViewColumns::Ereignis, Qt::AscendingOrder);  // no current row after a sort
    ASSERT_FALSE(view->currentIndex().isValid());
    // With no current cell there is no column to keep, so the first one shown is taken: WEA, as
    // the columns before it are hidden.
    QTest::keyClick(view, Qt::Key_End);  // the first column shown
    EXPECT_EQ(view->currentIndex(), grid.Model()->index(3, ViewColumns::WEA));
}

// A new table (a file loaded) shows its first row, also with the first column (Position)
// switched off and the grid scrolled down before.
TEST(LogGridAttach, NewRowsShowTheFirstRowWhateverColumnsAreShown) {
    LogTable table;
    // Enough rows to overflow a grid 300 pixels high, with WEA running from 0 to 6 so that
    // grouping gives seven groups.
    for (int i = 0; i < 300; ++i) {
        LogRecord r;
        r.Position = i + 1;
        r.WEA = i % 7;
        table.Append(r);
    }
    LogGrid grid(&table);
    grid.resize(600, 300);
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.AttachTable();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Flat first, then grouped on the same grid, so both views have to return to the top.
    for (bool grouped : {false, true}) {
        if (grouped) {
            grid.GroupByColumn(ViewColumns::WEA);
            grid.ExpandAllGroups();
        }
        QAbstractItemView* view = grid.View();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        // Without a scrolled view the check for the first row would pass even if attaching did
        // nothing.
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
        grid.DetachTable();
        grid.AttachTable();
        // Lets work that was put off to the event loop finish before the position is read.
        QApplication::processEvents();
        // The current cell lies in WEA, the first column shown, because a cell in the hidden
        // Position column could not be seen.
        EXPECT_EQ(view->currentIndex(), grid.Model()->IndexOfShownRow(0, ViewColumns::WEA))
            << grouped;
        // The topmost visible line is row 0 in both modes: the first data row when flat, the first
        // group when grouped.
        EXPECT_EQ(view->indexAt(QPoint(5, 2)).row(), 0) << grouped;
    }
}

TEST_F(LogGridWidgetTest, HeaderFilterDropDownFiltersAndFilterBarClears) {
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.SetColumnVisible(ViewColumns::Ereignis, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridHeaderView* header = grid.Header();
    // Aims at the filter button itself; a click on the caption would sort the column instead.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      header->FilterButtonRect(ViewColumns::Ereignis).center());
    auto* popup = grid.findChild<GridFilterPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Column(), ViewColumns::Ereignis);
    GridFilterListModel* list = popup->ListModel();
    ASSERT_EQ(list->rowCount(), 4);  // (All) and three events
    EXPECT_EQ(list->index(0).data().toString(), grid.Localizer().Get(GridLocalizer::FilterAll));
    // The list shows the event without its leading blanks, while the filter text further down
    // still contains them.
    EXPECT_EQ(list->index(1).data().toString(), QStringLiteral("Sonnenaufgang"));  // no blanks
    // Clicking a row toggles its check.
    QTest::mouseClick(popup->List()->viewport(), Qt::LeftButton, {},
                      popup->List()->visualRect(list->index(2)).center());
    // List row 0 is "(All)" and the events follow in text order, so row 2 is the start event.
    EXPECT_EQ(list->index(2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // One of three values is ticked, so "(All)" stands between on and off.
    EXPECT_EQ(list->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    popup->Accept();
    EXPECT_EQ(grid.ShownRows(), (std::vector<qsizetype>{0, 2}));
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[Ereignis] = '  Start WEA'"));
    EXPECT_TRUE(grid.FilterBar()->isVisible());
    EXPECT_EQ(grid.FilterBar()->Text(), grid.FilterText());

    // The WEA drop-down offers only turbines with a start; the event's own list is unaffected.
    GridFilterPopup* weaPopup = grid.ShowFilterPopup(ViewColumns::WEA);
    // The rows with a start have WEA 1 and 2, and "(All)" makes three.
    ASSERT_EQ(weaPopup->ListModel()->rowCount(), 3);
    weaPopup->ListModel()->Toggle(2);  // WEA 2
    weaPopup->Accept();
    EXPECT_EQ(grid.ShownRows(), (std::vector<qsizetype>{2}));
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[Ereignis] = '  Start WEA' AND [WEA] = 2"));
    GridFilterPopup* again = grid.ShowFilterPopup(ViewColumns::Ereignis);
    // The reopened list takes its ticks from the filter in force, here the start event alone.
    EXPECT_EQ(again->ListModel()->CheckedKeys().size(), 1u);
    // Keyboard: Space on "(All)" ticks everything, Enter applies: the event filter goes.
    again->List()->setCurrentIndex(again->ListModel()->index(0));
    QTest::keyClick(again->List(), Qt::Key_Space);
    // With everything ticked the list reports no keys, and applying an empty set removes the
    // column's filter.
    EXPECT_TRUE(again->ListModel()->CheckedKeys().empty());
    QTest::keyClick(again->List(), Qt::Key_Return);
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[WEA] = 2"));
    // Both rows of WEA 2 return, the stop and the start.
    EXPECT_EQ(grid.ShownRows(), (std::vector<qsizetype>{1, 2}));

    EXPECT_TRUE(header->ShowsFilterActive(ViewColumns::WEA));
    EXPECT_FALSE(header->ShowsFilterActive(ViewColumns::Ereignis));
    grid.FilterBar()->EnabledBox()->click();  // switched off: all rows, text kept
    EXPECT_EQ(grid.ShownRowCount(), 4);
    EXPECT_FALSE(
        header->ShowsFilterActive(ViewColumns::WEA));  // the header no longer claims a filter
    EXPECT_TRUE(grid.FilterText().isEmpty());
    EXPECT_TRUE(grid.FilterBar()->isVisible());
    // The bar keeps the expression while the filter is off, so the box can switch it on again; the
    // grid's own FilterText is empty during that time.
    EXPECT_EQ(grid.FilterBar()->Text(), QStringLiteral("[WEA] = 2"));
    grid.FilterBar()->EnabledBox()->click();
    EXPECT_EQ(grid.ShownRowCount(), 2);
    EXPECT_TRUE(header->ShowsFilterActive(ViewColumns::WEA));
    // Clearing differs from switching off: the expression is gone too, and the bar has nothing
    // left to show and hides.
    grid.FilterBar()->ClearButton()->click();
    EXPECT_EQ(grid.ShownRowCount(), 4);
    EXPECT_FALSE(grid.FilterBar()->isVisible());
}

TEST_F(LogGridWidgetTest, HeaderClickSortsAndDropsGroupAndUngroup) {
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridHeaderView* header = grid.Header();
    // Ten pixels into the section, on the caption and away from the filter button.
    const QPoint caption(header->sectionViewportPosition(ViewColumns::WEA) + 10,
                         header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    EXPECT_EQ(grid.ShownRows(), (std::vector<qsizetype>{0, 3, 1, 2}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    // The second click reverses the order of the values but not of equal rows: 1 stays before 2
    // and 0 before 3.
    EXPECT_EQ(grid.ShownRows(), (std::vector<qsizetype>{1, 2, 0, 3}));

    grid.SetGroupByBoxVisible(true);
    // The payload names the column and where the drag began. Both targets read it, since a header
    // dropped on the box groups while a group dropped on the headers ungroups.
    QMimeData header4;
    header4.setData(QString::fromLatin1(GridHeaderView::MimeType), "4 header");
    // The drop is handed over directly, because a real drag runs its own loop and needs a pointer.
    ASSERT_TRUE(grid.GroupByBox()->HandleDrop(&header4, QPoint(20, 10)));
    EXPECT_EQ(grid.Model()->GroupColumns(), (std::vector<int>{ViewColumns::WEA}));
    EXPECT_EQ(grid.Model()->rowCount(), 2);
    EXPECT_EQ(grid.View(), grid.Grouped());
    EXPECT_TRUE(grid.Grouped()->rootIsDecorated());

    QMimeData back;
    back.setData(QString::fromLatin1(GridHeaderView::MimeType), "4 groupbox");
    EXPECT_FALSE(header->HandleDrop(&header4));  // a header dropped on the headers: nothing
    EXPECT_EQ(grid.Model()->GroupColumns().size(), 1u);
    ASSERT_TRUE(header->HandleDrop(&back));
    EXPECT_TRUE(grid.Model()->GroupColumns().empty());
    EXPECT_EQ(grid.Model()->rowCount(), 4);
}

// A header click on a flat grid, as after a new selection of rows: the cells show the sorted
// rows, no row is current or selected any more, and the grid stays where it was scrolled to.
TEST(LogGridSort, SortedFlatRowsRepaintInPlaceWithoutCurrentRowAndKeepTheScrollPosition) {
    LogTable table;
    for (int i = 0; i < 300; ++i) {
        LogRecord r;
        r.Position = i + 1;
        // Falls from 300 to 1, so the table is already in descending order and an ascending sort
        // turns it round completely.
        r.WEA = 300 - i;
        table.Append(r);
    }
    LogGrid grid(&table);
    grid.resize(900, 400);
    grid.SetColumnVisible(ViewColumns::WEA, true);
    grid.AttachTable();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    LogGridModel* model = grid.Model();
    grid.View()->setCurrentIndex(model->index(150, ViewColumns::WEA));
    grid.View()->scrollTo(model->index(150, ViewColumns::WEA));
    QApplication::processEvents();
    const int scrolled = grid.View()->verticalScrollBar()->value();
    // Makes sure that there is a scroll position to lose; at 0 the comparison in the loop would
    // prove nothing.
    ASSERT_GT(scrolled, 0);
    EXPECT_EQ(model->index(150, ViewColumns::WEA).data().toString(), QStringLiteral("150"));

    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grid.SortByColumn(ViewColumns::WEA, order);
        QApplication::processEvents();
        EXPECT_FALSE(grid.View()->currentIndex().isValid());
        EXPECT_TRUE(grid.View()->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(grid.View()->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(model->rowCount(), 300);
        // Ascending, row 150 counted from 0 holds 151. Descending gives the table order again,
        // where row 150 holds 300 - 150 = 150.
        EXPECT_EQ(model->index(150, ViewColumns::WEA).data().toString(),
                  QString::number(order == Qt::AscendingOrder ? 151 : 150));
        // What the view shows at a row is what the model gives there.
        const QModelIndex shown = grid.View()->indexAt(
            grid.View()->visualRect(model->index(150, ViewColumns::WEA)).center());
        EXPECT_EQ(shown.row(), 150);
        // Sets a current row again, so the second pass also has one that the sort must drop.
        grid.View()->setCurrentIndex(model->index(150, ViewColumns::WEA));
    }
}

TEST_F(LogGridWidgetTest, OpenGroupsStayOpenOverFilterChangesAndReattach) {
    grid.GroupByColumn(ViewColumns::WEA);
    LogGridModel* model = grid.Model();
    // Starts from a known state: all groups closed, then just the second one opened.
    grid.Grouped()->collapseAll();
    grid.Grouped()->expand(model->index(1, 0));  // WEA 2
    // Asks the model for a fresh index on every call, as filtering, sorting and attaching rebuild
    // the rows.
    const auto isOpen = [&](int row) { return grid.Grouped()->isExpanded(model->index(row, 0)); };
    model->SetColumnFilter(ViewColumns::Ereignis,
                           model->ColumnFilterKeys(ViewColumns::Ereignis));  // no-op filter
    model->Sort(ViewColumns::Ereignis, Qt::AscendingOrder);
    EXPECT_FALSE(isOpen(0));
    EXPECT_TRUE(isOpen(1));
    grid.DetachTable();
    grid.AttachTable();  // opens the first row's group as well
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(isOpen(1));
    // The current row is a data row inside the first group, which is why attaching had to open
    // that group.
    EXPECT_EQ(grid.View()->currentIndex().parent(), model->index(0, 0));
}

TEST(GridLocalizer, FilesTranslateEveryTextAndEnglishIsBuiltIn) {
    const QString folder = QStringLiteral(ORVANE4_SOURCE_DIR "/beside-program");
    struct Case {
        const char* file;
        int locale;
        const char* all;
    };
    for (const Case& c :
         {Case{"DevExpress_DE.ini", 1031, "(Alle)"}, Case{"DevExpress_DK.ini", 1030, "(Alle)"}}) {
        GridLocalizer localizer;
        // The number picks the section of the file, so file and locale have to fit together; the
        // last case below asks the German file for 1030 and is refused.
        ASSERT_TRUE(localizer.Load(folder + QLatin1Char('/') + QLatin1String(c.file), c.locale));
        EXPECT_EQ(localizer.Get(GridLocalizer::FilterAll), QLatin1String(c.all));
        GridLocalizer english;
        for (int t = 0; t < GridLocalizer::TextCount; ++t) {
            // Left out of the comparison, so these two may read the same as in English.
            if (t == GridLocalizer::FilterOk || t == GridLocalizer::ShowFilter) continue;
            EXPECT_NE(localizer.Get(GridLocalizer::Text(t)), english.Get(GridLocalizer::Text(t)))
                << c.file << " " << GridLocalizer::Key(GridLocalizer::Text(t)).toStdString();
        }
    }
    GridLocalizer missing;
    // A failed load is reported by the result, and the built-in English texts stay usable.
    EXPECT_FALSE(missing.Load(folder + QStringLiteral("/none.ini"), 1031));
    EXPECT_EQ(missing.Get(GridLocalizer::FilterAll), QStringLiteral("(All)"));
    GridLocalizer wrongSection;
    EXPECT_FALSE(wrongSection.Load(folder + QStringLiteral("/DevExpress_DE.ini"), 1030));
}

TEST_F(LogGridWidgetTest, LanguageLoadsLocalizerFromProgramFolder) {
    const QString source = QStringLiteral(ORVANE4_SOURCE_DIR "/beside-program/DevExpress_DE.ini");
    const QString target = QDir(ProgramDir()).filePath(QStringLiteral("DevExpress_DE.ini"));
    // QFile::copy does not overwrite, so a file left from an earlier run would make the copy fail.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(source, target));
    grid.SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(grid.Localizer().Locale(), 1031);
    GridFilterPopup* popup = grid.ShowFilterPopup(ViewColumns::WEA);
    EXPECT_EQ(popup->ListModel()->index(0).data().toString(), QStringLiteral("(Alle)"));
    popup->close();
    grid.SetLanguage(QStringLiteral("uk"));
    // Locale 0 stands for the built-in texts: going to English has to drop the German ones that
    // were loaded before.
    EXPECT_EQ(grid.Localizer().Locale(), 0);
    EXPECT_EQ(grid.Localizer().Get(GridLocalizer::FilterAll), QStringLiteral("(All)"));
    // Taken away again, or later tests that switch to German would find it in the program folder
    // and get other texts.
    QFile::remove(target);
}

}  // namespace

namespace {
// Dark text pixels of a row band of the viewport: leftmost and rightmost x, or {-1, -1}.
std::pair<int, int> InkSpan(const QImage& image, const QRect& band) {
    // Stays -1 as long as no dark pixel is found, which callers see as a start left of any valid
    // position.
    int first = -1;
    int last = -1;
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 90) {
                if (first < 0) first = x;
                last = x;
                // Leaves the inner loop alone: one dark pixel is enough for this column of the
                // image, and the scan goes on with the next x.
                break;
            }
    return {first, last};
}
}  // namespace

TEST_F(LogGridWidgetTest, GroupedRowsShowGroupTextInFullAndLeafCellsKeepTheirWidth) {
    // Two rows that differ in WEA and date, so each inner group holds one row. They replace the
    // fixture's rows, which is why the table is attached again below.
    TestLogTable::Fill(table, {{5, 1, QDate(2024, 3, 1)}, {3, 2, QDate(2024, 3, 2)}});
    for (int n : {0, 1, 2, 3, 4, 5, 6, 9, 12, 15}) grid.SetColumnVisible(n, true);
    // Far narrower than the ten columns together, so the view can be scrolled sideways.
    grid.resize(360, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.AttachTable();
    grid.GroupByColumn(ViewColumns::WEA);
    grid.GroupByColumn(1);  // Datum inside WEA
    grid.ExpandAllGroups();
    GroupView* view = grid.Grouped();
    // A data cell of the first column has its column's full width on every level.
    const QModelIndex leaf = grid.Model()->IndexOfShownRow(0, 0);
    // Two levels of groups lie above the row, the depth at which a tree's indentation would
    // otherwise eat into the first column.
    ASSERT_TRUE(leaf.parent().parent().isValid());
    EXPECT_EQ(view->visualRect(leaf).width(), grid.Header()->sectionSize(0));
    EXPECT_EQ(view->visualRect(leaf).left(), grid.Header()->sectionViewportPosition(0));

    // Scrolled to the far right, group rows still show expander, caption, value and count (in
    // what is on screen, not only in a fresh paint).
    QTest::qWait(50);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    // Ensures that the view really moved; otherwise the group rows would be in sight anyway.
    ASSERT_GT(view->horizontalScrollBar()->value(), 100);
    QTest::qWait(50);
    const QModelIndex inner = leaf.parent();
    // grabWindow wants positions inside the grid's window, so the viewport's corner is converted
    // to them.
    const QPoint origin = view->viewport()->mapTo(&grid, QPoint(0, 0));
    const QImage image = grid.screen()
                             ->grabWindow(grid.winId(), origin.x(), origin.y(),
                                          view->viewport()->width(), view->viewport()->height())
                             .toImage();
    QFont bold = view->font();
    // The width is measured in bold, so the space demanded further down is that of the text in
    // bold type.
    bold.setBold(true);
    for (const QModelIndex& group : {inner.parent(), inner}) {
        const QRect expander = view->ExpanderRect(group);
        EXPECT_GE(expander.left(), 0);
        const QString text = group.data(LogGridModel::GroupTextRole).toString();
        // Searches from just right of the expander to the edge of the viewport, so the expander's
        // own lines do not count as text.
        const auto [first, last] = InkSpan(
            image, QRect(expander.right() + 1, expander.top(),
                         view->viewport()->width() - expander.right() - 1, expander.height()));
        EXPECT_GE(first, expander.right() + 1) << text.toStdString();
        EXPECT_LE(first, expander.right() + 8) << text.toStdString();
        // A text cut off at either end spans fewer pixels than its measured width; 4 pixels are
        // allowed for the blank margins of the first and last letter.
        EXPECT_GE(last - first + 4, QFontMetrics(bold).horizontalAdvance(text))
            << text.toStdString();
    }
    EXPECT_EQ(inner.data(LogGridModel::GroupTextRole).toString(),
              QStringLiteral("Datum: 01.03.2024 (1)"));
    // A click on the drawn expander closes and opens the group there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ExpanderRect(inner).center());
    EXPECT_FALSE(view->isExpanded(inner));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ExpanderRect(inner).center());
    EXPECT_TRUE(view->isExpanded(inner));

    // The same with the first column switched off: the expander is drawn and takes clicks.
    grid.SetColumnVisible(0, false);
    view->horizontalScrollBar()->setValue(0);
    const QRect expander = view->ExpanderRect(inner);
    // Compared with the cell in column 1, because column 0 is hidden and has no rectangle to
    // measure.
    EXPECT_EQ(expander.height(), view->visualRect(leaf.siblingAtColumn(1)).height());
    QImage shown(view->viewport()->size(), QImage::Format_ARGB32);
    view->viewport()->render(&shown);
    int ink = 0;
    for (int x = expander.left(); x <= expander.right(); ++x)
        for (int y = expander.top(); y <= expander.bottom(); ++y)
            if (qGray(shown.pixel(x, y)) < 160) ++ink;
    // A few dark pixels are enough to show that something was drawn; the click below then shows
    // that it works at that spot.
    EXPECT_GT(ink, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, expander.center());
    EXPECT_FALSE(view->isExpanded(inner));
}

TEST_F(LogGridWidgetTest, FilterDropDownSearchesSortsNaturallyAndFitsItsEntries) {
    // Time slices 1 to 22 (codes 40..61) in shuffled order, and a few other events.
    std::vector<int> codes;
    // Three runs in steps of three give all 22 codes once: 61, 58 down to 40, then 41 to 59, then
    // 42 to 60.
    for (int code = 61; code >= 40; code -= 3) codes.push_back(code);
    for (int code = 41; code <= 61; code += 3) codes.push_back(code);
    for (int code = 42; code <= 61; code += 3) codes.push_back(code);
    codes.insert(codes.end(), {5, 3, 31});
    table.Clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        LogRecord record;
        record.Position = int(i) + 1;
        record.HiddenEreignis = codes[i];
        record.Ereignis = TestLogTable::EventText(codes[i]);
        table.Append(record);
    }
    grid.AttachTable();
    grid.SetColumnVisible(ViewColumns::Ereignis, true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridFilterPopup* popup = grid.ShowFilterPopup(ViewColumns::Ereignis);
    ASSERT_NE(popup, nullptr);
    GridFilterListModel* list = popup->ListModel();
    // 22 time slices, three other events and "(All)".
    ASSERT_EQ(list->rowCount(), 26);
    QStringList shown;
    // Leaves out "(All)" in row 0, so shown[n] is the entry in list row n + 1.
    for (int row = 1; row < list->rowCount(); ++row) shown << list->index(row).data().toString();
    EXPECT_EQ(shown.mid(0, 4),
              (QStringList{
                  QStringLiteral("Beginn Zeitscheibe 1"), QStringLiteral("Beginn Zeitscheibe 2"),
                  QStringLiteral("Beginn Zeitscheibe 3"), QStringLiteral("Beginn Zeitscheibe 4")}));
    // Digits are compared as numbers: slice 10 follows 9, whereas a plain text order would put it
    // right after 1.
    EXPECT_EQ(shown[9], QStringLiteral("Beginn Zeitscheibe 10"));
    EXPECT_EQ(shown[21], QStringLiteral("Beginn Zeitscheibe 22"));
    EXPECT_EQ(shown.mid(22),
              (QStringList{QStringLiteral("Sonnenaufgang"), QStringLiteral("Start WEA"),
                           QStringLiteral("Stop WEA")}));
    // Every entry is visible at once: the drop-down grew to its list, inside the screen.
    QTest::qWait(20);
    // A scroll range of 0 means that the list has nothing out of sight.
    EXPECT_EQ(popup->List()->verticalScrollBar()->maximum(), 0);
    const QRect screen = popup->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popup->frameGeometry())) << popup->frameGeometry().height();
    EXPECT_GE(popup->List()->viewport()->width(),
              popup->List()->fontMetrics().horizontalAdvance(shown[21]));

    // Typing narrows the list (ignoring case); "(All)" then ticks what was found.
    ASSERT_TRUE(popup->Search()->hasFocus() || !popup->isActiveWindow());
    QTest::keyClicks(popup->Search(), QStringLiteral("scheibe 1"));
    ASSERT_EQ(list->rowCount(), 1 + 11);  // 1 and 10..19
    EXPECT_EQ(list->index(1).data().toString(), QStringLiteral("Beginn Zeitscheibe 1"));
    EXPECT_EQ(list->index(2).data().toString(), QStringLiteral("Beginn Zeitscheibe 10"));
    popup->Search()->setText(QStringLiteral("START"));
    // "(All)" stays in the list while searching, so one hit makes two rows.
    ASSERT_EQ(list->rowCount(), 2);
    // Ticks just the entries the search has left, so the filter below names a single event.
    list->Toggle(0);
    QTest::keyClick(popup->Search(), Qt::Key_Return);  // Enter applies
    EXPECT_EQ(grid.FilterText(), QStringLiteral("[Ereignis] = '  Start WEA'"));
    EXPECT_EQ(grid.ShownRowCount(), 1);

    // With more entries than the screen holds, the drop-down stops at the screen's edge.
    GridFilterPopup* positions = grid.ShowFilterPopup(0);
    ASSERT_NE(positions, nullptr);
    positions->Search()->clear();
    EXPECT_TRUE(screen.contains(positions->frameGeometry()));
}

TEST_F(LogGridWidgetTest, DefaultWidthsShowEveryCaptionWithArrowAndButtonAndHeadersExplainThem) {
    grid.ApplySettings(WindowSettings{});  // every width at its default
    GridHeaderView* header = grid.Header();
    // The captions differ in length by language, so the fitted widths have to be worked out again
    // at each switch.
    for (const char* language : {"de", "uk", "dk"}) {
        grid.SetLanguage(QString::fromLatin1(language));
        for (int n = 0; n < GridColumnCount; ++n) {
            grid.SetColumnVisible(n, true);
            // Blanks around the caption are dropped, as the tooltip starts with the bare caption.
            const QString caption =
                grid.Model()->headerData(n, Qt::Horizontal).toString().trimmed();
            EXPECT_TRUE(grid.HasFittedWidth(n));
            // CaptionReserve is the space beside the text for the sort arrow and the filter
            // button; without it a caption would fit only until one of them is drawn.
            EXPECT_GE(
                header->sectionSize(n),
                QFontMetrics(header->font()).horizontalAdvance(caption) + header->CaptionReserve())
                << language << " " << caption.toStdString();
            EXPECT_TRUE(grid.Model()
                            ->headerData(n, Qt::Horizontal, Qt::ToolTipRole)
                            .toString()
                            .startsWith(caption));
        }
    }
    // The loop ended with "dk", so the Danish tooltip is expected here.
    EXPECT_EQ(grid.Model()->headerData(9, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Windhastighed [m/s]"));
    grid.SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(grid.Model()->headerData(10, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Rotordrehzahl [U/min]"));
    // A larger font widens the fitted columns; a width the user chose stays.
    grid.SetColumnWidth(3, 50);
    // Taken before the font grows. Column 9 still has a fitted width, while column 3 was just set
    // by hand.
    const int before = header->sectionSize(9);
    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    grid.setFont(larger);
    EXPECT_GT(header->sectionSize(9), before);
    EXPECT_EQ(header->sectionSize(3), 50);
    // Stored widths other than the default are the user's and are kept.
    WindowSettings stored;
    stored.Colums[9] = true;
    stored.ColumsWidth[9] = 61;
    grid.ApplySettings(stored);
    EXPECT_EQ(header->sectionSize(9), 61);
    // A stored width that is not the default ends the automatic fitting for this column, so later
    // font or language changes leave it alone.
    EXPECT_FALSE(grid.HasFittedWidth(9));
}
