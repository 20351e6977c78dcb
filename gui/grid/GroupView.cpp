#include "gui/grid/GroupView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "gui/grid/GridItemDelegate.h"
#include "gui/grid/LogGridModel.h"
#include "gui/grid/ShownColumns.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"

GroupView::GroupView(QWidget* parent) : QTreeView(parent) {
    setItemDelegate(new GridItemDelegate(this));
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
    // Data cells keep their column's full width whatever the grouping (group rows draw their
    // own indent and expander).
    setIndentation(0);
    setExpandsOnDoubleClick(true);
}

void GroupView::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

void GroupView::doItemsLayout() {
    if (isHidden()) {
        layoutPending_ = true;
        return;
    }
    layoutPending_ = false;
    QTreeView::doItemsLayout();
}

void GroupView::setVisible(bool visible) {
    QTreeView::setVisible(visible);
    // Laid out on first use or with the next events, as after a reset.
    if (visible && layoutPending_) scheduleDelayedItemsLayout();
}

void GroupView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
    // New cells in many rows at once (a sort, a language switch, markings): all rows keep their
    // height and their children, so repainting what is shown is enough. The tree view would
    // measure the area of every changed cell first, a million rows of them.
    constexpr int ManyRows = 256;
    if (bottomRight.row() - topLeft.row() >= ManyRows) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

int GroupView::GroupDepth(const QModelIndex& index) {
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++depth;
    return depth;
}

QRect GroupView::ExpanderRect(const QModelIndex& index) const {
    // The row's place from its first shown column: a hidden column has no place at all.
    const int column = ShownColumns::First(header());
    const QRect row = column < 0 ? QRect() : visualRect(index.siblingAtColumn(column));
    if (!row.isValid()) return {};
    return QRect(GroupStep * GroupDepth(index), row.y(), GroupStep, row.height());
}

void GroupView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    if (!index.data(LogGridModel::IsGroupRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // A group row spans the whole visible width and stays put when the columns scroll
    // sideways, so that caption, value and count always show in full.
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    const bool selected = hasFocus() && selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    const QColor background =
        selected ? palette().color(QPalette::Highlight)
                 : ThemePalette::LightOnly(QColor(0xE8E8E8), QPalette::AlternateBase);
    painter->fillRect(row, background);
    painter->setPen(ThemePalette::LightOnly(QColor(0xC8C8C8), QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    QStyleOption branch;
    branch.initFrom(this);
    branch.rect = ExpanderRect(index);
    branch.rect.moveTop(row.y());
    branch.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index)) branch.state |= QStyle::State_Open;
    if (selected) branch.state |= QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    painter->setPen(Contrast::ReadableOn(
        background, palette().color(selected ? QPalette::HighlightedText : QPalette::Text)));
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    const QRect text = row.adjusted(branch.rect.right() + 4, 0, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(LogGridModel::GroupTextRole).toString());
    painter->restore();
}

void GroupView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Sideways scrolling moves the painted pixels; group rows must stay where they are.
    if (dx != 0 && rootIsDecorated()) viewport()->update();
}

void GroupView::mousePressEvent(QMouseEvent* event) {
    // Data rows are not indented (their cells keep the full column width), so the tree's own
    // expander area is empty: a click on a group row's drawn expander opens or closes it.
    const QModelIndex index = indexAt(event->position().toPoint()).siblingAtColumn(0);
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.data(LogGridModel::IsGroupRole).toBool() &&
        ExpanderRect(index).contains(event->position().toPoint())) {
        setCurrentIndex(index);
        setExpanded(index, !isExpanded(index));
        return;
    }
    QTreeView::mousePressEvent(event);
}

void GroupView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    ShownColumns::PaintHint(this, header(), emptyHint_);
}

void GroupView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void GroupView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
