#pragma once
// Check list of a filter drop-down: "(All)" on top, then one entry per value. Handles a million
// values: texts are made only for the entries on screen.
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

    // Flips the check of a row (row 0 is "(All)").
    void Toggle(int row);
    // The checked keys; empty when all or none are checked (no filter).
    std::vector<qint64> CheckedKeys() const;
    qint64 KeyAt(int row) const { return keys_[size_t(row - 1)]; }

private:
    Qt::CheckState AllState() const;

    std::vector<qint64> keys_;
    std::vector<uint8_t> checked_;
    size_t checkedCount_ = 0;
    std::function<QString(qint64)> textOf_;
    QString allText_;
};
