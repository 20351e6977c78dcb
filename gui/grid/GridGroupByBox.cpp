/*
 * Draws the grouping columns as a staircase of boxes and turns mouse actions into requests.
 * Painting, hit tests and drop positions all derive from ItemRect, so they agree with each other.
 * A press stores the level in pressed_; moving far enough turns it into a drag, and a release on
 * the close mark asks to ungroup. The widget never edits columns_ on its own: it emits a signal
 * and shows the new grouping once SetGroups is called.
 */
#include "gui/grid/GridGroupByBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "gui/grid/GridHeaderView.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"

namespace {
// StepX is the gap between neighbouring boxes, StepY how much lower each further level sits.
constexpr int Margin = 8;
constexpr int StepX = 14;
constexpr int StepY = 6;
constexpr int CloseSize = 12;

// The payload is a column number and a source word parted by one space: "5 groupbox" yields 5.
// Foreign data, or a first part that is no number, yields -1, which callers take as not ours.
int DraggedColumn(const QMimeData* mime) {
    const QList<QByteArray> parts =
        mime->data(QString::fromLatin1(GridHeaderView::MimeType)).split(' ');
    if (parts.size() != 2) return -1;
    bool ok = false;
    int column = parts[0].toInt(&ok);
    return ok ? column : -1;
}
}  // namespace

GridGroupByBox::GridGroupByBox(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ThemePalette::LightOnly(QColor(0xB4B4B4), QPalette::Dark));
    setPalette(p);
}

void GridGroupByBox::SetHint(const QString& hint) {
    hint_ = hint;
    update();
}

// captions runs parallel to columns, one text per level. The size hint depends on the number of
// levels, so the layout has to be told too.
void GridGroupByBox::SetGroups(const std::vector<int>& columns, const QStringList& captions) {
    columns_ = columns;
    captions_ = captions;
    updateGeometry();
    update();
}

QSize GridGroupByBox::sizeHint() const {
    const int itemHeight = fontMetrics().height() + 8;
    // Without groups, one level is still reserved so that the hint has room. With an item height
    // of 24, three levels need 16 + 24 + 12 = 52.
    const int levels = std::max<int>(1, int(columns_.size()));
    return {200, Margin * 2 + itemHeight + (levels - 1) * StepY};
}

// Adds up the widths of the boxes before this one. With captions 50 and 70 wide, level 0 starts at
// x 8 and is 82 wide, and level 1 starts at 8 + 82 + 14 = 104, 6 lower.
QRect GridGroupByBox::ItemRect(int level) const {
    const int itemHeight = fontMetrics().height() + 8;
    int x = Margin;
    for (int i = 0; i < level; ++i)
        x += fontMetrics().horizontalAdvance(captions_.value(i)) + CloseSize + 20 + StepX;
    const int w = fontMetrics().horizontalAdvance(captions_.value(level)) + CloseSize + 20;
    return QRect(x, Margin + level * StepY, w, itemHeight);
}

QRect GridGroupByBox::CloseRect(int level) const {
    const QRect item = ItemRect(level);
    return QRect(item.right() - CloseSize - 4, item.center().y() - CloseSize / 2, CloseSize,
                 CloseSize);
}

void GridGroupByBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (columns_.empty()) {
        painter.setPen(Contrast::KeepHue(QColor(0x505050), palette().color(QPalette::Window)));
        painter.drawText(rect().adjusted(Margin, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         hint_);
        return;
    }
    for (int level = 0; level < int(columns_.size()); ++level) {
        const QRect item = ItemRect(level);
        if (level > 0) {
            const QRect prev = ItemRect(level - 1);
            painter.setPen(Contrast::ReadableOn(palette().color(QPalette::Window), 0x404040));
            const int x = prev.left() + 10;
            painter.drawLine(x, prev.bottom(), x, item.center().y());
            painter.drawLine(x, item.center().y(), item.left(), item.center().y());
        }
        painter.setPen(QColor(0x808080));
        painter.setBrush(QColor(0xF0F0F0));
        // With a pen, drawRect covers one pixel more to the right and below, so the rectangle is
        // reduced to stay inside the item.
        painter.drawRect(item.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(item.adjusted(8, 0, -CloseSize - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         captions_.value(level));
        // The cross is drawn 3 pixels inside the close area, so the part that reacts is larger
        // than the mark.
        const QRect close = CloseRect(level).adjusted(3, 3, -3, -3);
        painter.setPen(QPen(QColor(0x606060), 1.5));
        painter.drawLine(close.topLeft(), close.bottomRight());
        painter.drawLine(close.topRight(), close.bottomLeft());
    }
}

int GridGroupByBox::LevelAt(const QPoint& pos) const {
    for (int level = 0; level < int(columns_.size()); ++level)
        if (ItemRect(level).contains(pos)) return level;
    return -1;
}

// The left half of a box means before it, the right half after it. With centres at x 49 and 150, a
// drop at 100 gives level 1 and one at 200 gives level 2, the end.
int GridGroupByBox::DropLevel(const QPoint& pos) const {
    for (int level = 0; level < int(columns_.size()); ++level)
        if (pos.x() < ItemRect(level).center().x()) return level;
    return int(columns_.size());
}

void GridGroupByBox::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // -1 means that no item is held; any other button than the left one also resets it.
    pressed_ = event->button() == Qt::LeftButton ? LevelAt(pos) : -1;
    pressPos_ = pos;
}

void GridGroupByBox::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ < 0) return;
    if ((event->position().toPoint() - pressPos_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int level = pressed_;
    // Cleared before the drag starts, so a release that follows cannot count as a click on the
    // close mark.
    pressed_ = -1;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(GridHeaderView::MimeType),
                  QByteArray::number(columns_[size_t(level)]) + " groupbox");
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab(ItemRect(level)));
    drag->setHotSpot(pressPos_ - ItemRect(level).topLeft());
    drag->exec(Qt::MoveAction);
}

void GridGroupByBox::mouseReleaseEvent(QMouseEvent* event) {
    const int level = pressed_;
    pressed_ = -1;
    // The level is checked again because SetGroups may have shortened the list since the press.
    if (level >= 0 && level < int(columns_.size()) &&
        CloseRect(level).contains(event->position().toPoint()))
        Q_EMIT UngroupRequested(columns_[size_t(level)]);
}

void GridGroupByBox::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedColumn(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupByBox::dragMoveEvent(QDragMoveEvent* event) {
    if (DraggedColumn(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridGroupByBox::dropEvent(QDropEvent* event) {
    if (HandleDrop(event->mimeData(), event->position().toPoint())) event->acceptProposedAction();
}

bool GridGroupByBox::HandleDrop(const QMimeData* mime, const QPoint& pos) {
    const int column = DraggedColumn(mime);
    if (column < 0) return false;
    int level = DropLevel(pos);
    // Moving an item further right: its own place no longer counts.
    auto own = std::find(columns_.begin(), columns_.end(), column);
    // The emitted level counts as if the column had already been taken out. With three groups,
    // dragging the first to just before the third gives DropLevel 2, and 1 is emitted.
    if (own != columns_.end() && int(own - columns_.begin()) < level) --level;
    Q_EMIT GroupRequested(column, level);
    return true;
}
