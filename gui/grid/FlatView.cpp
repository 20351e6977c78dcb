#include "gui/grid/FlatView.h"

#include <QEvent>
#include <QHeaderView>

#include "gui/grid/GridItemDelegate.h"
#include "gui/grid/ShownColumns.h"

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
    UpdateRowHeight();
}

void FlatView::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

void FlatView::UpdateRowHeight() {
    GridItemDelegate::ApplyRowHeight(*this);
}

QModelIndex FlatView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Rows are what the grid moves through: Home and End (with or without Ctrl) go to the first
    // and last row and keep the column, so the grid does not scroll sideways, as in the grouped
    // view.
    if (cursorAction != MoveHome && cursorAction != MoveEnd)
        return QTableView::moveCursor(cursorAction, modifiers);
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int column = currentIndex().isValid() ? currentIndex().column()
                                                : ShownColumns::First(horizontalHeader());
    if (rows == 0 || column < 0) return currentIndex();
    return model()->index(cursorAction == MoveHome ? 0 : rows - 1, column, rootIndex());
}

void FlatView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    ShownColumns::PaintHint(this, horizontalHeader(), emptyHint_);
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
