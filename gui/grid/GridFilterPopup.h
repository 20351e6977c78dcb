#pragma once
// The filter drop-down of a column header: a search field that narrows the list as one types, a
// check list of the values that occur in the rows passing the other columns' filters, "(All)"
// on top, OK and Cancel. Sized to its entries, within the screen.
#include <QFrame>
#include <functional>
#include <vector>

class QLineEdit;
class QListView;
class QPushButton;
class GridFilterListModel;

class GridFilterPopup : public QFrame {
    Q_OBJECT
public:
    struct Texts {
        QString all;
        QString ok;
        QString cancel;
        QString search;
    };
    GridFilterPopup(int column, std::vector<qint64> keys, std::vector<qint64> checkedKeys,
                    std::function<QString(qint64)> textOf, const Texts& texts,
                    QWidget* parent = nullptr);
    int Column() const { return column_; }
    GridFilterListModel* ListModel() const { return model_; }
    QListView* List() const { return list_; }
    QLineEdit* Search() const { return search_; }
    // Places the drop-down below `anchor` (global), as wide and tall as its entries need but
    // inside the screen's free area; above the anchor when there is more room there.
    void Place(const QRect& anchor);
    // Applies the checks (as OK does).
    void Accept();

protected:
    // Space toggles the current entry, Enter applies; Down leaves the search for the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // keys empty: the column's filter is removed.
    void Accepted(int column, const std::vector<qint64>& keys);

private:
    int column_;
    GridFilterListModel* model_;
    QListView* list_;
    QLineEdit* search_;
};
