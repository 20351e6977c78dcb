#pragma once
// Keys of the grid's views for what the mouse does on the column headers, acting on the current
// column (its header shows the filter button while the grid has the focus): Alt+Down or F4
// opens the column's filter drop-down, the menu key or Shift+F10 its header menu (sorting,
// grouping, the filter). The grid draws no focus frame: when it gets the focus other than by a
// click and no row is selected, the current row (else the first one) is selected to show it.
#include <QObject>
#include <functional>

class QAbstractItemView;
class QHeaderView;

class GridKeys : public QObject {
public:
    struct Commands {
        std::function<void(int column)> filter;
        std::function<void(int column, const QPoint& globalPos)> menu;
    };
    GridKeys(Commands commands, QObject* parent);
    void Watch(QAbstractItemView* view, QHeaderView* header);
    // The column the keys act on: the current one, else the first one shown; -1 when none.
    static int CurrentColumn(const QAbstractItemView* view, const QHeaderView* header);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void ShowFocusBySelection(QAbstractItemView* view, const QHeaderView* header);
    Commands commands_;
};
