/*
 * Keeps one check flag per key and shows the keys as rows below a row 0 that stands for all
 * entries in view. Entry translates a row into an index of keys_, through found_ during a search,
 * so the flags stay with their keys while the rows change. checkedCount_ counts the flags of all
 * keys, hidden ones included, and must change with every flag.
 */
#include "gui/grid/GridFilterListModel.h"

#include <algorithm>

// keys_ is declared before checked_ and so is filled first, which lets checked_ take its size from
// it. Checked keys that do not occur in keys are dropped.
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
    return parent.isValid() ? 0 : int(ShownCount()) + 1;
}

// During a search only the found entries count; a search without a hit gives Unchecked.
Qt::CheckState GridFilterListModel::AllState() const {
    if (!searching_) {
        if (checkedCount_ == 0) return Qt::Unchecked;
        return checkedCount_ == keys_.size() ? Qt::Checked : Qt::PartiallyChecked;
    }
    size_t on = 0;
    for (size_t entry : found_) on += checked_[entry];
    if (on == 0) return Qt::Unchecked;
    return on == found_.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant GridFilterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) return row == 0 ? allText_ : textOf_(keys_[Entry(row)]);
    if (role == Qt::CheckStateRole)
        return row == 0 ? AllState() : (checked_[Entry(row)] ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool GridFilterListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    // A partly checked row 0 counts as not checked, so asking for Checked toggles it to all on.
    const bool want = value.toInt() == Qt::Checked;
    const bool has = index.row() == 0 ? AllState() == Qt::Checked : checked_[Entry(index.row())];
    if (want != has) Toggle(index.row());
    return true;
}

// The entries are not marked user-checkable: the delegate would then flip the box on a click, and
// the popup's clicked handler would flip it back.
Qt::ItemFlags GridFilterListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // a click anywhere on the row toggles
}

void GridFilterListModel::SetSearch(const QString& text) {
    const QString needle = text.trimmed();
    beginResetModel();
    searching_ = !needle.isEmpty();
    found_.clear();
    if (searching_) {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (textOf_(keys_[i]).contains(needle, Qt::CaseInsensitive)) found_.push_back(i);
    }
    endResetModel();
}

void GridFilterListModel::Toggle(int row) {
    if (row < 0 || row > int(ShownCount())) return;
    if (row == 0) {
        const uint8_t on = AllState() == Qt::Checked ? 0 : 1;
        for (size_t r = 1; r <= ShownCount(); ++r) {
            uint8_t& c = checked_[Entry(int(r))];
            // The unsigned difference may wrap, yet the sum comes out right: with on 0 and c 1, a
            // count of 5 becomes 4.
            checkedCount_ += size_t(on) - size_t(c);
            c = on;
        }
        if (ShownCount() > 0) Q_EMIT dataChanged(index(0), index(int(ShownCount())));
        return;
    }
    uint8_t& c = checked_[Entry(row)];
    c = c ? 0 : 1;
    checkedCount_ = c ? checkedCount_ + 1 : checkedCount_ - 1;
    Q_EMIT dataChanged(index(row), index(row));
    // Row 0 derives its state from the entries, so it has to be repainted as well.
    Q_EMIT dataChanged(index(0), index(0));
}

// Takes in checked entries that a search hides, in the order of keys_. With 3 of 10 checked it
// returns 3 keys; with 0 or 10 it returns none.
std::vector<qint64> GridFilterListModel::CheckedKeys() const {
    std::vector<qint64> result;
    if (checkedCount_ == 0 || checkedCount_ == keys_.size()) return result;
    result.reserve(checkedCount_);
    for (size_t i = 0; i < keys_.size(); ++i)
        if (checked_[i]) result.push_back(keys_[i]);
    return result;
}
