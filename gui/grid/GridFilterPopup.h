#pragma once
// The filter drop-down of a column header: a check list of the values that occur in the rows
// passing the other columns' filters, "(All)" on top, OK and Cancel.
#include <QFrame>
#include <functional>
#include <vector>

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
    };
    GridFilterPopup(int column, std::vector<qint64> keys, std::vector<qint64> checkedKeys,
                    std::function<QString(qint64)> textOf, const Texts& texts,
                    QWidget* parent = nullptr);
    int Column() const { return column_; }
    GridFilterListModel* ListModel() const { return model_; }
    QListView* List() const { return list_; }
    // Applies the checks (as OK does).
    void Accept();

protected:
    // Space toggles the current entry, Enter applies.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // keys empty: the column's filter is removed.
    void Accepted(int column, const std::vector<qint64>& keys);

private:
    int column_;
    GridFilterListModel* model_;
    QListView* list_;
};
