#include "gui/grid/GridFilterListModel.h"

#include <algorithm>

GridFilterListModel::GridFilterListModel(std::vector<qint64> keys, std::vector<qint64> checkedKeys,
                                         std::function<QString(qint64)> textOf, QString allText,
                                         QObject* parent)
    : QAbstractListModel(parent),
      keys_(std::move(keys)),
      checked_(keys_.size(), 0),
      textOf_(std::move(textOf)),
      allText_(std::move(allText)) {
    std::sort(checkedKeys.begin(), checkedKeys.end());
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (std::binary_search(checkedKeys.begin(), checkedKeys.end(), keys_[i])) {
            checked_[i] = 1;
            ++checkedCount_;
        }
    }
}

int GridFilterListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(keys_.size()) + 1;
}

Qt::CheckState GridFilterListModel::AllState() const {
    if (checkedCount_ == 0) return Qt::Unchecked;
    return checkedCount_ == keys_.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant GridFilterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) return row == 0 ? allText_ : textOf_(keys_[size_t(row - 1)]);
    if (role == Qt::CheckStateRole)
        return row == 0 ? AllState() : (checked_[size_t(row - 1)] ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool GridFilterListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    const bool want = value.toInt() == Qt::Checked;
    const bool has =
        index.row() == 0 ? AllState() == Qt::Checked : checked_[size_t(index.row() - 1)];
    if (want != has) Toggle(index.row());
    return true;
}

Qt::ItemFlags GridFilterListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // a click anywhere on the row toggles
}

void GridFilterListModel::Toggle(int row) {
    if (row < 0 || row > int(keys_.size())) return;
    if (row == 0) {
        const uint8_t on = AllState() == Qt::Checked ? 0 : 1;
        std::fill(checked_.begin(), checked_.end(), on);
        checkedCount_ = on ? keys_.size() : 0;
        if (!keys_.empty()) Q_EMIT dataChanged(index(0), index(int(keys_.size())));
        return;
    }
    uint8_t& c = checked_[size_t(row - 1)];
    c = c ? 0 : 1;
    checkedCount_ = c ? checkedCount_ + 1 : checkedCount_ - 1;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT dataChanged(index(0), index(0));
}

std::vector<qint64> GridFilterListModel::CheckedKeys() const {
    std::vector<qint64> result;
    if (checkedCount_ == 0 || checkedCount_ == keys_.size()) return result;
    result.reserve(checkedCount_);
    for (size_t i = 0; i < keys_.size(); ++i)
        if (checked_[i]) result.push_back(keys_[i]);
    return result;
}
