#pragma once
// Cell painting of the grid: no focus rectangle, and the selection is only shown while the grid
// has the focus (without it, a selected row shows its marking or the plain background).
#include <QStyledItemDelegate>

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(QWidget* view);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QWidget* view_;
};
