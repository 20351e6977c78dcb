#include "gui/grid/GridItemDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include "gui/widgets/Contrast.h"

GridItemDelegate::GridItemDelegate(QWidget* view) : QStyledItemDelegate(view), view_(view) {}

bool GridItemDelegate::ShowsSelection(const QStyleOptionViewItem& option) const {
    return (option.state & QStyle::State_Selected) && view_->hasFocus();
}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (!ShowsSelection(*option)) option->state &= ~QStyle::State_Selected;
    if (option->state & QStyle::State_Selected) option->backgroundBrush = QBrush();
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = ShowsSelection(option);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (const QVariant marking = index.data(Qt::BackgroundRole); marking.isValid()) {
        painter->fillRect(option.rect, marking.value<QBrush>());
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    // The text margins of a styled cell, so that both views and earlier pictures line up.
    const int margin =
        view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetrics& metrics = option.fontMetrics;
    // One line at its place, measured once: drawing into a rectangle would lay the text out
    // as a paragraph again.
    int width = metrics.horizontalAdvance(text);
    QString shown = text;
    if (width > area.width()) {
        shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        width = metrics.horizontalAdvance(shown);
    }
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment horizontal =
        Qt::Alignment(alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft)) &
        Qt::AlignHorizontal_Mask;
    int x = area.left();
    if (horizontal & Qt::AlignHCenter)
        x += (area.width() - width) / 2;
    else if (horizontal & Qt::AlignRight)
        x = area.right() + 1 - width;
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    // The palette's text where it is readable on what lies beneath; on a marking or a selection
    // that it does not contrast with, black or white.
    QColor background = option.palette.color(group, QPalette::Base);
    QColor colour = option.palette.color(group, QPalette::Text);
    if (selected) {
        background = option.palette.color(group, QPalette::Highlight);
        colour = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant marking = index.data(Qt::BackgroundRole); marking.isValid()) {
        background = marking.value<QBrush>().color();
    }
    colour = Contrast::ReadableOn(background, colour);
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(option.font);
    painter->setPen(colour);
    painter->drawText(QPoint(x, baseline), shown);
    painter->restore();
}

int GridItemDelegate::RowHeight() const {
    return HeightOfRow(*view_);
}

void GridItemDelegate::ApplyRowHeight(QTableView& view) {
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(HeightOfRow(view));
}

int GridItemDelegate::HeightOfRow(const QWidget& view) {
    // As the style sizes a cell of one line of text (what a tree view takes as its row height).
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    option.displayAlignment = Qt::AlignCenter;
    return view.style()
        ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view)
        .height();
}
