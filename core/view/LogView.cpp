/*
 * Produces the row numbers a grid displays and the tree of groups over them. Setters change only
 * the stored filter, sort and grouping; Rebuild then runs Select, Sort and BuildGroups in that
 * order, each working on the rows_ left by the one before. Groups are found as runs of equal keys,
 * so they depend on Sort having brought equal keys together. Detach and Attach bracket a refill of
 * the table and carry an event filter across it.
 */
#include "core/view/LogView.h"

#include <algorithm>
#include <numeric>

#include "core/log/LogTable.h"
#include "core/view/ViewColumns.h"

using ViewColumns::NullKey;

LogView::LogView(const LogTable* table) : table_(table) {}

void LogView::Detach() {
    // The codes must be read while the old rows are still there. A repeated Detach skips this, as
    // the table may already be changing and would spoil what was remembered.
    if (!detached_) filter_.RememberEventCodes(*table_);
    detached_ = true;
}

// Call this once the table is filled again, since the new event texts are read from its rows.
void LogView::Attach() {
    detached_ = false;
    filter_.TranslateEventTexts(*table_);
}

void LogView::SetFilter(const LogFilter& filter) {
    filter_ = filter;
    filterEnabled_ = true;
}

void LogView::SetColumnFilter(int column, const std::vector<qint64>& keys) {
    if (column < 0 || column >= ViewColumns::Count) return;
    filter_.SetColumn(*table_, column, keys);
    if (filter_.IsEmpty()) filterEnabled_ = true;
}

void LogView::ClearFilter() {
    filter_.Clear();
    filterEnabled_ = true;
}

QString LogView::FilterText(const QString& language) const {
    return filterEnabled_ ? filter_.Text(language) : QString();
}

void LogView::SetSort(int column, bool descending) {
    sortColumn_ = (column >= 0 && column < ViewColumns::Count) ? column : -1;
    descending_ = descending;
}

void LogView::GroupBy(int column, int level) {
    if (column < 0 || column >= ViewColumns::Count) return;
    // The column is taken out first, so `level` counts in the list without it: with levels A, B,
    // C, moving A to level 1 gives B, A, C.
    groupColumns_.erase(std::remove(groupColumns_.begin(), groupColumns_.end(), column),
                        groupColumns_.end());
    if (level < 0 || level > int(groupColumns_.size())) level = int(groupColumns_.size());
    groupColumns_.insert(groupColumns_.begin() + level, column);
}

bool LogView::Ungroup(int column) {
    auto end = std::remove(groupColumns_.begin(), groupColumns_.end(), column);
    if (end == groupColumns_.end()) return false;
    groupColumns_.erase(end, groupColumns_.end());
    return true;
}

void LogView::Rebuild() {
    Select();
    Sort();
    BuildGroups();
}

void LogView::Select() {
    rows_.clear();
    if (detached_) return;
    const qsizetype count = table_->RowCount();
    if (!filterEnabled_ || filter_.IsEmpty()) {
        rows_.resize(size_t(count));
        std::iota(rows_.begin(), rows_.end(), 0u);
        return;
    }
    const LogFilter::Matcher matcher = filter_.MatcherFor(*table_);
    rows_.reserve(size_t(count));
    for (qsizetype row = 0; row < count; ++row)
        if (matcher.Passes(row)) rows_.push_back(uint32_t(row));
}

// Sorts from the least to the most important column. Each stable sort keeps the earlier order
// among equal keys, so with groups WEA, Datum and sort column IO the passes run IO, Datum, WEA.
void LogView::Sort() {
    if (sortColumn_ >= 0) sorter_.StableSort(*table_, rows_, sortColumn_, descending_);
    for (auto it = groupColumns_.rbegin(); it != groupColumns_.rend(); ++it)
        sorter_.StableSort(*table_, rows_, *it, *it == sortColumn_ && descending_);
}

void LogView::BuildGroups() {
    groups_.clear();
    topCount_ = 0;
    if (groupColumns_.empty() || rows_.empty()) return;
    // Splits a range of rows_ into runs of equal keys. The range must hold at least one row, which
    // is given: empty rows_ return above, and each run found has a row.
    auto makeRuns = [this](int parent, int level, int first, int count) {
        const int column = groupColumns_[size_t(level)];
        int rowInParent = 0;
        int start = first;
        qint64 runKey = ViewColumns::Key(*table_, rows_[size_t(first)], column);
        // Goes one step past the range to close the last run without reading a key there. Keys 3,
        // 3, 5 give a group of two rows at step 2 and one of a single row at step 3.
        for (int i = first + 1; i <= first + count; ++i) {
            qint64 key =
                i < first + count ? ViewColumns::Key(*table_, rows_[size_t(i)], column) : runKey;
            if (i < first + count && key == runKey) continue;
            groups_.push_back({level, runKey, parent, rowInParent++, start, i - start});
            start = i;
            runKey = key;
        }
    };
    makeRuns(-1, 0, 0, int(rows_.size()));
    topCount_ = int(groups_.size());
    size_t levelStart = 0;
    size_t levelEnd = groups_.size();
    // Works level by level, so the children of one group lie side by side. Two top groups with 3
    // and 1 children take indexes 0 to 1 and 2 to 5; the second gets firstChild 5 and childCount
    // 1.
    for (int level = 1; level < int(groupColumns_.size()); ++level) {
        for (size_t i = levelStart; i < levelEnd; ++i) {
            int firstChild = int(groups_.size());
            // makeRuns appends to groups_ and may move its storage, so the parent is indexed
            // afresh afterwards instead of being held by reference.
            makeRuns(int(i), level, groups_[i].firstRow, groups_[i].rowCount);
            groups_[i].firstChild = firstChild;
            groups_[i].childCount = int(groups_.size()) - firstChild;
        }
        levelStart = levelEnd;
        levelEnd = groups_.size();
    }
}

std::vector<qint64> LogView::FilterValues(int column) const {
    std::vector<qint64> result;
    if (detached_ || column < 0 || column >= ViewColumns::Count) return result;
    // Left empty while the filter is off, which makes `all` true and skips the test per row.
    LogFilter::Matcher matcher;
    if (filterEnabled_) matcher = filter_.MatcherFor(*table_, column);
    const bool all = matcher.IsEmpty();
    const qsizetype count = table_->RowCount();
    std::vector<uint32_t> ranks = TextRanks(table_->Texts());
    if (ViewColumns::IsPooledText(column)) {
        // Marks pool ids, so a text is listed once however many rows hold it.
        std::vector<uint8_t> seen(table_->Texts().Count(), 0);
        bool null = false;
        for (qsizetype row = 0; row < count; ++row) {
            if (!all && !matcher.Passes(row)) continue;
            qint64 key = ViewColumns::Key(*table_, row, column);
            if (key == NullKey)
                null = true;
            else
                seen[size_t(key)] = 1;
        }
        if (null) result.push_back(NullKey);
        for (uint32_t id = 1; id < seen.size(); ++id)
            if (seen[id]) result.push_back(id);
    } else {
        qint64 last = 0;
        bool any = false;
        for (qsizetype row = 0; row < count; ++row) {
            if (!all && !matcher.Passes(row)) continue;
            qint64 key = ViewColumns::Key(*table_, row, column);
            // `any` guards the first row: without it a first key of 0 would equal the initial
            // `last` and be lost.
            if (any && key == last) continue;  // logs repeat values in runs
            result.push_back(key);
            last = key;
            any = true;
        }
    }
    const uint32_t* rank = ranks.data();
    std::sort(result.begin(), result.end(), [&](qint64 a, qint64 b) {
        return ViewColumns::OrderKey(column, a, rank) < ViewColumns::OrderKey(column, b, rank);
    });
    // Removes repeats from separate runs: 1, 1, 2, 1 is collected as 1, 2, 1, and sorting brings
    // the two 1s together.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}
