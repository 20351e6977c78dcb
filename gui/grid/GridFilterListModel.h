#pragma once
// Check list of a filter drop-down: "(All)" on top, then one entry per value. Handles a million
// values: texts are made only for the entries on screen (and for a search). A search narrows the
// entries shown; "(All)" then stands for the entries found.
#include <QAbstractListModel>
#include <functional>
#include <vector>

class GridFilterListModel : public QAbstractListModel {
    Q_OBJECT
public:
    GridFilterListModel(std::vector<qint64> keys, std::vector<qint64> checkedKeys,
                        std::function<QString(qint64)> textOf, QString allText,
                        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows only the entries whose text contains `text` (ignoring case); empty shows all.
    void SetSearch(const QString& text);
    // Flips the check of a row (row 0 is "(All)": all entries shown).
    void Toggle(int row);
    // The checked keys; empty when all or none are checked (no filter).
    std::vector<qint64> CheckedKeys() const;
    qint64 KeyAt(int row) const { return keys_[Entry(row)]; }

private:
    size_t Entry(int row) const { return searching_ ? found_[size_t(row - 1)] : size_t(row - 1); }
    size_t ShownCount() const { return searching_ ? found_.size() : keys_.size(); }
    Qt::CheckState AllState() const;

    std::vector<qint64> keys_;
    std::vector<uint8_t> checked_;
    size_t checkedCount_ = 0;
    std::function<QString(qint64)> textOf_;
    QString allText_;
    bool searching_ = false;
    std::vector<size_t> found_;  // entries shown while searching
};
