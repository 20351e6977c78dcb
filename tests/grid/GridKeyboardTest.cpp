// The grid from the keyboard: Tab into it shows the current row as selected (also when the focus
// comes back from a drop-down), Alt+Down opens the filter drop-down of the current column and the
// menu key its header menu (sorting, grouping).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/app/AppSettings.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/GridGroupByBox.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "tests/support/TestLogTable.h"

namespace {

class GridKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLogTable::Fill(table, {{5, 1}, {3, 2}, {5, 2}, {31, 1}});
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid, 1);
        window.resize(900, 400);
        grid->AttachTable();
        WindowSettings settings;
        settings.Colums[1] = settings.Colums[ViewColumns::WEA] = true;
        grid->ApplySettings(settings);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        if (!before->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    }
    // Tab from the field before the grid into it.
    void TabIn() {
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(grid->View()->hasFocus());
    }
    LogTable table;
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    LogGrid* grid = new LogGrid(&table, &window);
};

TEST_F(GridKeyboardTest, TabIntoTheGridSelectsTheCurrentRow) {
    TabIn();
    const QModelIndexList rows = grid->View()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row(), grid->View()->currentIndex().row());
    // A row the user moved to stays the selected one when the focus comes back.
    QTest::keyClick(grid->View(), Qt::Key_Down);
    QTest::keyClick(grid->View(), Qt::Key_Down);
    const int row = grid->View()->currentIndex().row();
    before->setFocus();
    TabIn();
    ASSERT_EQ(grid->View()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid->View()->selectionModel()->selectedRows()[0].row(), row);
}

TEST_F(GridKeyboardTest, AltDownOpensTheFilterOfTheCurrentColumnAndEnterApplies) {
    TabIn();
    const QModelIndex current = grid->View()->currentIndex();
    grid->View()->setCurrentIndex(current.sibling(current.row(), ViewColumns::WEA));
    QTest::keyClick(grid->View(), Qt::Key_Down, Qt::AltModifier);
    auto* popup = qobject_cast<GridFilterPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Column(), ViewColumns::WEA);
    // Down into the list ("(All)" is row 0), Space unticks the first value, Enter applies.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(grid->Model()->IsColumnFiltered(ViewColumns::WEA));
    EXPECT_EQ(grid->ShownRowCount(), 2);
    // Back in the grid, the focus shows as a selected row among the rows now shown.
    EXPECT_TRUE(grid->View()->hasFocus());
    EXPECT_EQ(grid->View()->selectionModel()->selectedRows().size(), 1);
    // Escape closes a drop-down without changing the filter.
    QTest::keyClick(grid->View(), Qt::Key_F4);
    popup = qobject_cast<GridFilterPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(grid->ShownRowCount(), 2);
}

TEST_F(GridKeyboardTest, MenuKeyOpensTheHeaderMenuOfTheCurrentColumnToGroupByIt) {
    TabIn();
    const QModelIndex current = grid->View()->currentIndex();
    grid->View()->setCurrentIndex(current.sibling(current.row(), ViewColumns::WEA));
    QStringList entries;
    // The menu runs its own loop: choose "Group by this column" from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        const QString group = grid->Localizer().Get(GridLocalizer::GroupByThisColumn);
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->text() == group) menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(grid->View(), Qt::Key_Menu);
    ASSERT_FALSE(entries.isEmpty()) << "no menu opened";
    ASSERT_EQ(grid->Model()->GroupColumns().size(), 1u) << entries.join(u'|').toStdString();
    EXPECT_EQ(grid->Model()->GroupColumns()[0], ViewColumns::WEA);
}

}  // namespace
