/*
 * A tree view that paints group rows itself and leaves data rows to QTreeView and the delegate.
 * drawRow tells them apart by the model's IsGroupRole. The selection colour depends on the focus,
 * so both focus handlers repaint the viewport; otherwise rows would keep the colours of the
 * earlier state. The hint is painted over the finished view when no column is shown.
 */
#include "gui/grid/GridView.h"

#include <QHeaderView>
#include <QPainter>

#include "gui/grid/GridItemDelegate.h"
#include "gui/grid/LogGridModel.h"

GridView::GridView(QWidget* parent) : QTreeView(parent) {
    setItemDelegate(new GridItemDelegate(this));
    // Lets the tree take one row's height for all of them, so every row, group rows included, must
    // be equally high.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    // No focus frame around the current row; the delegate drops the one of its cell.
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAnimated(false);
    setExpandsOnDoubleClick(true);
}

void GridView::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

// Also false while the header has no sections at all, so the hint appears then too.
bool GridView::AnyColumnShown() const {
    for (int i = 0; i < header()->count(); ++i)
        if (!header()->isSectionHidden(i)) return true;
    return false;
}

void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    if (!index.data(LogGridModel::IsGroupRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++depth;
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    const bool selected = hasFocus() && selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    painter->fillRect(row,
                      selected ? palette().brush(QPalette::Highlight) : QBrush(QColor(0xE8E8E8)));
    painter->setPen(QColor(0xC8C8C8));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    // Finds the first shown column in visual order, since sections may be hidden or stand in
    // another order than their logical one. With none shown x stays 0.
    int x = 0;
    for (int visual = 0; visual < header()->count(); ++visual) {
        int logical = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(logical)) {
            x = columnViewportPosition(logical);
            break;
        }
    }
    const int indent = indentation();
    // One indentation step per ancestor plus one for the row's own expander. With an indentation
    // of 20, x = 0 and one parent group, the branch area is 40 wide and the text starts at 42.
    drawBranches(painter, QRect(x, row.y(), indent * (depth + 1), row.height()), index);
    // Black is fixed because the unselected fill is a fixed light grey; a palette colour might not
    // stand out on it.
    painter->setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    const QRect text = row.adjusted(x + indent * (depth + 1) + 2, 0, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(LogGridModel::GroupTextRole).toString());
    painter->restore();
}

void GridView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (AnyColumnShown() || emptyHint_.isEmpty()) return;
    // Opened only after the base class has finished painting, as a widget can have just one active
    // painter.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    painter.setFont(f);
    painter.drawText(viewport()->rect().adjusted(20, 20, -20, -20),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyHint_);
}

void GridView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
