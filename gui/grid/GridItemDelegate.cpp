#include "gui/grid/GridItemDelegate.h"

GridItemDelegate::GridItemDelegate(QWidget* view) : QStyledItemDelegate(view), view_(view) {}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (!view_->hasFocus()) option->state &= ~QStyle::State_Selected;
    if (option->state & QStyle::State_Selected) option->backgroundBrush = QBrush();
}
