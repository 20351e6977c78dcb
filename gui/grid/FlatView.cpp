#include "gui/grid/FlatView.h"

#include <QEvent>
#include <QHeaderView>

#include "gui/grid/EmptyColumnsHint.h"
#include "gui/grid/GridItemDelegate.h"

FlatView::FlatView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new GridItemDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    UpdateRowHeight();
}

void FlatView::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

bool FlatView::AnyColumnShown() const {
    return EmptyColumnsHint::AnyColumnShown(horizontalHeader());
}

void FlatView::UpdateRowHeight() {
    verticalHeader()->setDefaultSectionSize(
        static_cast<GridItemDelegate*>(itemDelegate())->RowHeight());
}

QModelIndex FlatView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Rows are what the grid moves through: Home and End go to the first and last row (as
    // Ctrl+Home and Ctrl+End do), as in the grouped view.
    if (cursorAction == MoveHome || cursorAction == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void FlatView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    EmptyColumnsHint::Paint(this, horizontalHeader(), emptyHint_);
}

void FlatView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateRowHeight();
}

void FlatView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();  // the selection shows only while the grid has the focus
}

void FlatView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}
