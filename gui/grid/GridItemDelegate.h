#pragma once
// Cell painting of the grid: no focus rectangle, and the selection is only shown while the grid
// has the focus (without it, a selected row shows its marking or the plain background). Cells
// are one line of text on their marking's colour, painted directly: a screen of them is painted
// on every scroll step, and the style's general item painting lays each one out as a paragraph.
#include <QStyledItemDelegate>

class QTableView;

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(QWidget* view);
    // Height of a row of one-line cells in the view's font and style.
    int RowHeight() const;
    // Gives `view`'s rows that height, fixed: the log grid and the lists that look like it.
    static void ApplyRowHeight(QTableView& view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool ShowsSelection(const QStyleOptionViewItem& option) const;
    static int HeightOfRow(const QWidget& view);
    QWidget* view_;
};
