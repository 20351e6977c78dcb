/*
 * Paints the header sections and turns mouse input on them into signals, while resizing stays with
 * QHeaderView. A press takes one of three paths: another button or a spot near a border goes to
 * the base class until the release, the filter button signals at once, and otherwise pressed_
 * holds the section until a release makes it a sort click or enough movement makes it a drag.
 * Painting reads the hover, sort and filter state, so a change of these shows only after a
 * viewport update.
 */
#include "gui/grid/GridHeaderView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/grid/GridKeys.h"

const char* const GridHeaderView::MimeType = "application/x-orvane4-grid-column";

namespace {
constexpr int ButtonWidth = 14;
constexpr int ArrowWidth = 10;
constexpr int LeftMargin = 3;
}  // namespace

GridHeaderView::GridHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(false);
    setSectionsClickable(false);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setStretchLastSection(false);
    setMinimumSectionSize(24);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void GridHeaderView::SetSortShown(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    viewport()->update();
}

// Must match the button that paintSection draws, or clicks would miss it: both start 16 pixels
// before the section's right end. A section at 0 that is 100 wide has its button at 84 to 97.
QRect GridHeaderView::FilterButtonRect(int logical) const {
    const int x = sectionViewportPosition(logical);
    const int w = sectionSize(logical);
    return QRect(x + w - ButtonWidth - 2, 2, ButtonWidth, height() - 4);
}

// Adds up what paintSection keeps free beside the caption of a sorted column, 3 + 1 + 16 + 10 = 30
// pixels, plus the style's margin on both sides. Change the spacing in both places together.
int GridHeaderView::CaptionReserve() const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return LeftMargin + 1 + ButtonWidth + 2 + ArrowWidth + 2 * margin;
}

int GridHeaderView::KeyColumn() const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    return view && view->hasFocus() ? GridKeys::CurrentColumn(view, this) : -1;
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const bool filtered = ShowsFilterActive(logical);
    const bool sorted = logical == sortColumn_;
    // Background as the style draws it; the caption keeps clear of the sort arrow and the
    // filter button at the right.
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical;
    if (isEnabled()) option.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeader label = option;
    // A sorted section 100 wide reserves 16 + 10 = 26 pixels, so its caption runs from 3 to 72 and
    // the arrow starts at 73.
    const int reserve =
        (rect.width() >= ButtonWidth * 2 ? ButtonWidth + 2 : 0) + (sorted ? ArrowWidth : 0);
    label.rect = rect.adjusted(LeftMargin, 0, -reserve - 1, 0);
    label.textAlignment = Qt::AlignCenter;
    label.text = painter->fontMetrics().elidedText(
        model() ? model()->headerData(logical, orientation()).toString() : QString(),
        Qt::ElideRight, label.rect.width());
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
    // Below 28 pixels neither the funnel nor the arrow is drawn. The painter is already restored
    // here, so save and restore stay paired.
    if (rect.width() < ButtonWidth * 2) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Filter button: a small funnel, blue while the column is filtered.
    QRect button(rect.right() - ButtonWidth - 1, rect.top() + 2, ButtonWidth, rect.height() - 4);
    const QPointF c = QRectF(button).center();
    QPainterPath funnel;
    funnel.moveTo(c.x() - 5, c.y() - 4);
    funnel.lineTo(c.x() + 5, c.y() - 4);
    funnel.lineTo(c.x() + 1, c.y() + 1);
    funnel.lineTo(c.x() + 1, c.y() + 5);
    funnel.lineTo(c.x() - 1, c.y() + 4);
    funnel.lineTo(c.x() - 1, c.y() + 1);
    funnel.closeSubpath();
    // The button shows while the column is filtered or the mouse is over its header.
    if (filtered || logical == hovered_ || logical == KeyColumn()) {
        painter->setPen(filtered ? QColor(0x1F5FBF) : QColor(0x707070));
        painter->setBrush(filtered ? QColor(0x3C82F0) : QColor(Qt::transparent));
        painter->drawPath(funnel);
    }
    if (sorted) {
        const qreal x = button.left() - 7;
        const qreal y = c.y();
        QPainterPath arrow;
        if (sortOrder_ == Qt::AscendingOrder) {
            arrow.moveTo(x - 4, y + 2);
            arrow.lineTo(x + 4, y + 2);
            arrow.lineTo(x, y - 3);
        } else {
            arrow.moveTo(x - 4, y - 2);
            arrow.lineTo(x + 4, y - 2);
            arrow.lineTo(x, y + 3);
        }
        arrow.closeSubpath();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x505050));
        painter->drawPath(arrow);
    }
    painter->restore();
}

// True where a left press belongs to QHeaderView: near a border, and past the last section, where
// logicalIndexAt gives -1. With a grip margin of 4 the grip is 5, so a section from 100 to 180
// answers true from x = 175 on and, unless it comes first, up to x = 105.
bool GridHeaderView::OnResizeHandle(const QPoint& pos) const {
    const int logical = logicalIndexAt(pos);
    if (logical < 0) return true;
    const int left = sectionViewportPosition(logical);
    const int right = left + sectionSize(logical);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this) + 1;
    if (pos.x() >= right - grip) return true;
    if (pos.x() <= left + grip) {
        // The left border belongs to the previous visible section.
        return visualIndex(logical) > 0;
    }
    return false;
}

void GridHeaderView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Kept until the release, so that the base class sees the whole press, move and release of a
    // resize and not just a part.
    passThrough_ = event->button() != Qt::LeftButton || OnResizeHandle(pos);
    if (passThrough_) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    pressed_ = logicalIndexAt(pos);
    pressPos_ = pos;
    if (pressed_ >= 0 && FilterButtonRect(pressed_).contains(pos)) {
        const int column = pressed_;
        // Cleared before the signal, so that neither the release nor a move during a connected
        // slot turns this click into a sort or a drag.
        pressed_ = -1;
        Q_EMIT FilterButtonClicked(column);
    }
}

void GridHeaderView::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = logicalIndexAt(event->position().toPoint());
    if (hovered != hovered_) {
        hovered_ = hovered;
        viewport()->update();
    }
    if (passThrough_ || pressed_ < 0) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    // Horizontal and vertical distance are added: with a drag distance of 10, a move by 6 and 3 is
    // still a click, one by 6 and 4 starts the drag.
    if ((event->position().toPoint() - pressPos_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int column = pressed_;
    // The press ends before exec, which processes events until the drop; a section still held
    // could sort or start a second drag.
    pressed_ = -1;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimeType), QByteArray::number(column) + " header");
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect r(sectionViewportPosition(column), 0, sectionSize(column), height());
    drag->setPixmap(viewport()->grab(r));
    drag->setHotSpot(pressPos_ - r.topLeft());
    drag->exec(Qt::MoveAction);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (passThrough_) {
        QHeaderView::mouseReleaseEvent(event);
        passThrough_ = false;
        return;
    }
    if (pressed_ >= 0 && logicalIndexAt(event->position().toPoint()) == pressed_)
        Q_EMIT SortClicked(pressed_);
    pressed_ = -1;
}

// No move event follows once the mouse has left, so without this the last section would keep its
// button.
void GridHeaderView::leaveEvent(QEvent* event) {
    hovered_ = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

void GridHeaderView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT ContextMenuRequested(logicalIndexAt(event->pos()), event->globalPos());
}

namespace {
// Column of a drag that comes from the group-by box, or -1.
int GroupBoxColumn(const QMimeData* mime) {
    // Data without this type comes back empty and fails the size test. "3 groupbox" gives 3, while
    // "3 header", as mouseMoveEvent writes it, gives -1, so a header dropped on the headers does
    // nothing.
    const QList<QByteArray> parts =
        mime->data(QString::fromLatin1(GridHeaderView::MimeType)).split(' ');
    if (parts.size() != 2 || parts[1] != "groupbox") return -1;
    bool ok = false;
    int column = parts[0].toInt(&ok);
    return ok ? column : -1;
}
}  // namespace

void GridHeaderView::dragEnterEvent(QDragEnterEvent* event) {
    if (GroupBoxColumn(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeaderView::dragMoveEvent(QDragMoveEvent* event) {
    if (GroupBoxColumn(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeaderView::dropEvent(QDropEvent* event) {
    if (HandleDrop(event->mimeData())) event->acceptProposedAction();
}

bool GridHeaderView::HandleDrop(const QMimeData* mime) {
    const int column = GroupBoxColumn(mime);
    if (column < 0) return false;
    Q_EMIT UngroupDropped(column);
    return true;
}
