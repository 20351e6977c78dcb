/*
 * Shows a search field, a check list and two buttons in a popup window that deletes itself once
 * closed. Typing narrows the list model, while clicks and the space key toggle its rows; nothing
 * leaves the popup until Accept emits the checked keys. Cancel, or a click outside, closes it
 * without the signal, and the changed checks are lost with the model. The owner connects to
 * Accepted and calls Place before showing it.
 */
#include "gui/grid/GridFilterPopup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/grid/GridFilterListModel.h"

GridFilterPopup::GridFilterPopup(int column, std::vector<qint64> keys,
                                 std::vector<qint64> checkedKeys,
                                 std::function<QString(qint64)> textOf, const Texts& texts,
                                 QWidget* parent)
    : QFrame(parent, Qt::Popup),
      column_(column),
      list_(new QListView(this)),
      search_(new QLineEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    model_ = new GridFilterListModel(std::move(keys), std::move(checkedKeys), std::move(textOf),
                                     texts.all, this);
    list_->setModel(model_);
    // Equal heights let the view measure one row instead of asking for the text of every entry.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees key presses before the list does, so the list's own handling of space and
    // Enter does not get in the way.
    list_->installEventFilter(this);
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { model_->Toggle(index.row()); });
    auto* ok = new QPushButton(texts.ok, this);
    auto* cancel = new QPushButton(texts.cancel, this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &GridFilterPopup::Accept);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    search_->setPlaceholderText(texts.search);
    search_->setClearButtonEnabled(true);
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, model_, &GridFilterListModel::SetSearch);
    connect(search_, &QLineEdit::returnPressed, this, &GridFilterPopup::Accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    setFocusProxy(search_);
}

void GridFilterPopup::Place(const QRect& anchor) {
    // Width from the first and last entries only: a list may hold a million values.
    const int count = model_->rowCount();
    int text = 0;
    // Measures rows 0 to 200 and then the last 50: with 1000 rows it jumps from 200 to 950. With
    // 220 rows the max makes it go on at 201, so no row is measured twice.
    for (int row = 0; row < count; row = row == 200 ? std::max(201, count - 50) : row + 1)
        text = std::max(text, list_->fontMetrics().horizontalAdvance(
                                  model_->index(row).data(Qt::DisplayRole).toString()));
    const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list_);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    const int rowHeight = std::max(list_->sizeHintForRow(0), fontMetrics().height() + 2);
    const int chrome = sizeHint().height() - list_->sizeHint().height();  // search and buttons
    QRect area(anchor.bottomLeft(), QSize(800, 600));
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center()))
        area = screen->availableGeometry();
    else if (const QScreen* own = this->screen())
        area = own->availableGeometry();
    const int below = area.bottom() - anchor.bottom();
    const int above = anchor.top() - area.top();
    const int wanted = count * rowHeight + 2 * list_->frameWidth() + chrome + 4;
    // Opens upwards only if the list does not fit below and there is more room above: wanting 400
    // with 200 below and 500 above, it goes up.
    const bool up = wanted > below && above > below;
    // std::clamp needs a lower bound no greater than the upper one, so the minimum of 160 gives
    // way when the chosen side has less room.
    const int height = std::clamp(wanted, std::min(160, up ? above : below), up ? above : below);
    const int width =
        std::clamp(text + check + scroll + 40, std::max(220, anchor.width()), area.width());
    resize(width, height);
    QPoint pos(anchor.left(), up ? anchor.top() - height : anchor.bottom() + 1);
    // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 999 a popup 300
    // wide starts at 700 at most.
    pos.setX(std::clamp(pos.x(), area.left(), area.right() + 1 - width));
    move(pos);
}

// The keys are read and sent before close(), which sets off the popup's deletion.
void GridFilterPopup::Accept() {
    Q_EMIT Accepted(column_, model_->CheckedKeys());
    close();
}

bool GridFilterPopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == search_) {
        // Row 0 is always there, so more than one row means that there is a value to go to; row 1
        // is the first.
        if (key == Qt::Key_Down && model_->rowCount() > 1) {
            list_->setFocus();
            list_->setCurrentIndex(model_->index(1));
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }
    if (watched != list_) return QFrame::eventFilter(watched, event);
    if (key == Qt::Key_Space && list_->currentIndex().isValid()) {
        model_->Toggle(list_->currentIndex().row());
        return true;
    }
    // Enter in the search field arrives through returnPressed instead; this branch serves the
    // list.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Accept();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
