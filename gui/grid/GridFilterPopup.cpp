#include "gui/grid/GridFilterPopup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/grid/GridFilterListModel.h"

GridFilterPopup::GridFilterPopup(int column, std::vector<qint64> keys,
                                 std::vector<qint64> checkedKeys,
                                 std::function<QString(qint64)> textOf, const Texts& texts,
                                 QWidget* parent)
    : QFrame(parent, Qt::Popup), column_(column), list_(new QListView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    model_ = new GridFilterListModel(std::move(keys), std::move(checkedKeys), std::move(textOf),
                                     texts.all, this);
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Size from the first entries only: a list may hold a million values.
    const int rows = std::min(model_->rowCount(), 14);
    int width = 0;
    for (int row = 0; row < std::min(model_->rowCount(), 200); ++row)
        width = std::max(width, fontMetrics().horizontalAdvance(
                                    model_->index(row).data(Qt::DisplayRole).toString()));
    const int rowHeight = fontMetrics().height() + 6;
    resize(std::clamp(width + 60, 220, 600), rows * rowHeight + 60);
}

void GridFilterPopup::Accept() {
    Q_EMIT Accepted(column_, model_->CheckedKeys());
    close();
}

bool GridFilterPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space && list_->currentIndex().isValid()) {
        model_->Toggle(list_->currentIndex().row());
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Accept();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
