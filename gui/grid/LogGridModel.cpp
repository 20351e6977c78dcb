#include "gui/grid/LogGridModel.h"

#include <QBrush>
#include <QSet>
#include <algorithm>
#include <bit>
#include <numeric>

#include "core/app/LogTable.h"

using GridColumns::NullKey;

// One column's filter, resolved against the current table for fast tests.
class LogGridModel::Predicate {
public:
    int column = 0;
    bool pooled = false;
    bool includeNull = false;
    std::vector<uint8_t> allowedIds;  // pooled texts, by pool id
    std::vector<qint64> keys;         // sorted by value

    bool Passes(const LogTable& table, qsizetype row) const {
        qint64 key = GridColumns::Key(table, row, column);
        if (key == NullKey) return includeNull;
        if (pooled) return size_t(key) < allowedIds.size() && allowedIds[size_t(key)];
        if (keys.size() <= 8) return std::find(keys.begin(), keys.end(), key) != keys.end();
        return std::binary_search(keys.begin(), keys.end(), key);
    }
};

LogGridModel::LogGridModel(const LogTable* table, QObject* parent)
    : QAbstractItemModel(parent), table_(table), texts_(QStringLiteral("LogGrid")) {
    SetLanguage(QStringLiteral("de"));
}

LogGridModel::~LogGridModel() = default;

// ---- tree ---------------------------------------------------------------------------------

int LogGridModel::ChildCount(int node) const {
    if (node < 0) return groupColumns_.empty() ? int(rows_.size()) : topCount_;
    const Node& n = nodes_[size_t(node)];
    return ChildrenAreGroups(node) ? n.childCount : n.rowCount;
}

bool LogGridModel::ChildrenAreGroups(int node) const {
    if (groupColumns_.empty()) return false;
    if (node < 0) return true;
    return nodes_[size_t(node)].level + 1 < int(groupColumns_.size());
}

bool LogGridModel::IsGroupIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return false;
    return ChildrenAreGroups(int(index.internalId()) - 1);
}

QModelIndex LogGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= GridColumns::Count) return {};
    int node = -1;
    if (parent.isValid()) {
        if (!IsGroupIndex(parent)) return {};
        int grand = int(parent.internalId()) - 1;
        node = grand < 0 ? parent.row() : nodes_[size_t(grand)].firstChild + parent.row();
    }
    if (row >= ChildCount(node)) return {};
    return createIndex(row, column, quintptr(node + 1));
}

QModelIndex LogGridModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    int node = int(child.internalId()) - 1;
    if (node < 0) return {};
    const Node& n = nodes_[size_t(node)];
    return createIndex(n.rowInParent, 0, quintptr(n.parent + 1));
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return ChildCount(-1);
    if (parent.column() > 0 || !IsGroupIndex(parent)) return 0;
    int grand = int(parent.internalId()) - 1;
    return ChildCount(grand < 0 ? parent.row() : nodes_[size_t(grand)].firstChild + parent.row());
}

int LogGridModel::columnCount(const QModelIndex&) const {
    return GridColumns::Count;
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!IsGroupIndex(index)) f |= Qt::ItemNeverHasChildren;
    return f;
}

QString LogGridModel::GroupText(const Node& node) const {
    int column = groupColumns_[size_t(node.level)];
    QString value =
        node.key == NullKey
            ? blanksText_
            : GridColumns::KeyText(*table_, column, node.key, language_, true).trimmed();
    return QStringLiteral("%1: %2 (%3)")
        .arg(Caption(column).trimmed(), value, QString::number(node.rowCount));
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || detached_) return {};
    int parentNode = int(index.internalId()) - 1;
    if (ChildrenAreGroups(parentNode)) {
        int node =
            parentNode < 0 ? index.row() : nodes_[size_t(parentNode)].firstChild + index.row();
        switch (role) {
            case IsGroupRole:
                return true;
            case GroupTextRole:
                return GroupText(nodes_[size_t(node)]);
            default:
                return {};
        }
    }
    size_t position = size_t(index.row());
    if (parentNode >= 0) position += size_t(nodes_[size_t(parentNode)].firstRow);
    if (position >= rows_.size()) return {};
    qsizetype row = rows_[position];
    if (row >= table_->RowCount()) return {};  // table emptied without detaching first
    switch (role) {
        case Qt::DisplayRole:
            return GridColumns::CellText(*table_, row, index.column(), language_);
        case Qt::TextAlignmentRole:
            return index.column() == GridColumns::Ereignis ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                           : int(Qt::AlignCenter);
        case Qt::BackgroundRole: {
            int marking = MarkingOfRow(row);
            if (marking < 0) return {};
            return QBrush(QColor(RowMarkingsInTestOrder()[size_t(marking)].colour));
        }
        case Qt::ForegroundRole:
            return QBrush(Qt::black);
        case IsGroupRole:
            return false;
        case TableRowRole:
            return qlonglong(row);
        default:
            return {};
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColumns::Count) return {};
    if (role == Qt::DisplayRole) return Caption(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QString LogGridModel::Caption(int column) const {
    QString caption = texts_.Text(TranslationTable::Section::Caption, GridColumns::Name(column));
    return caption.isEmpty() ? GridColumns::Name(column) : caption;
}

void LogGridModel::SetLanguage(const QString& language) {
    language_ = language;
    texts_.SetLanguage(language);
    markings_.SetLanguage(language);
    markingOfText_.clear();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, GridColumns::Count - 1);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, GridColumns::Count - 1));
}

void LogGridModel::SetBlanksText(const QString& text) {
    blanksText_ = text;
}

// ---- markings -----------------------------------------------------------------------------

int LogGridModel::MarkingOfRow(qsizetype tableRow) const {
    uint32_t id = table_->TextId(tableRow, LogField::Ereignis);
    if (id >= markingOfText_.size()) markingOfText_.resize(size_t(table_->Texts().Count()), -2);
    if (id >= markingOfText_.size()) return -1;
    int16_t& cached = markingOfText_[id];
    if (cached == -2) cached = int16_t(id == 0 ? -1 : markings_.Match(table_->Texts().Text(id)));
    return cached;
}

void LogGridModel::MarkingsChanged() {
    markingOfText_.clear();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, GridColumns::Count - 1));
}

// ---- attach / detach ----------------------------------------------------------------------

void LogGridModel::Detach() {
    RememberEventCodes();
    beginResetModel();
    detached_ = true;
    rows_.clear();
    nodes_.clear();
    topCount_ = 0;
    endResetModel();
    Q_EMIT ShownRowsChanged();
}

void LogGridModel::Attach() {
    detached_ = false;
    TranslateEventFilter();
    filterTextCodes_.clear();
    markingOfText_.clear();
    Rebuild();
}

void LogGridModel::RememberEventCodes() {
    if (detached_) return;
    filterTextCodes_.clear();
    auto it = filters_.find(GridColumns::Ereignis);
    if (it == filters_.end() || it->second.texts.isEmpty()) return;
    const TextPool& pool = table_->Texts();
    std::vector<int> filteredText(pool.Count(), -1);  // pool id -> index into texts
    for (uint32_t id = 1; id < pool.Count(); ++id)
        filteredText[id] = int(it->second.texts.indexOf(pool.Text(id)));
    for (qsizetype row = 0; row < table_->RowCount(); ++row) {
        int text = filteredText[table_->TextId(row, LogField::Ereignis)];
        if (text < 0) continue;
        if (auto code = table_->Int(row, LogField::HiddenEreignis))
            filterTextCodes_[it->second.texts[text]].insert(*code);
    }
}

void LogGridModel::TranslateEventFilter() {
    auto it = filters_.find(GridColumns::Ereignis);
    if (it == filters_.end() || filterTextCodes_.empty()) return;
    std::map<int, QString> textOfCode;
    for (qsizetype row = 0; row < table_->RowCount(); ++row) {
        auto code = table_->Int(row, LogField::HiddenEreignis);
        if (code && !textOfCode.count(*code))
            textOfCode[*code] = table_->Text(row, LogField::Ereignis).value_or(QString());
    }
    QStringList texts;
    for (const QString& old : it->second.texts) {
        auto codes = filterTextCodes_.find(old);
        if (codes == filterTextCodes_.end()) {
            if (!texts.contains(old)) texts << old;
            continue;
        }
        for (int code : codes->second) {
            auto now = textOfCode.find(code);
            QString text = now == textOfCode.end() ? old : now->second;
            if (!texts.contains(text)) texts << text;
        }
    }
    texts.sort(Qt::CaseInsensitive);
    it->second.texts = texts;
}

// ---- filter -------------------------------------------------------------------------------

std::vector<LogGridModel::Predicate> LogGridModel::MakePredicates(int exceptColumn) const {
    std::vector<Predicate> result;
    if (!filterEnabled_) return result;
    for (int column : filterOrder_) {
        if (column == exceptColumn) continue;
        const ColumnFilter& f = filters_.at(column);
        Predicate p;
        p.column = column;
        p.includeNull = f.includeNull;
        p.pooled = GridColumns::IsPooledText(column);
        if (p.pooled) {
            const TextPool& pool = table_->Texts();
            QSet<QString> chosen(f.texts.begin(), f.texts.end());
            p.allowedIds.assign(pool.Count(), 0);
            for (uint32_t id = 1; id < pool.Count(); ++id)
                p.allowedIds[id] = chosen.contains(pool.Text(id)) ? 1 : 0;
        } else {
            p.keys = f.keys;
            std::sort(p.keys.begin(), p.keys.end());
        }
        result.push_back(std::move(p));
    }
    return result;
}

bool LogGridModel::PassesFilters(qsizetype row, const std::vector<Predicate>& predicates) const {
    for (const Predicate& p : predicates)
        if (!p.Passes(*table_, row)) return false;
    return true;
}

void LogGridModel::Filter() {
    rows_.clear();
    if (detached_) return;
    const qsizetype count = table_->RowCount();
    auto predicates = MakePredicates(-1);
    if (predicates.empty()) {
        rows_.resize(size_t(count));
        std::iota(rows_.begin(), rows_.end(), 0u);
        return;
    }
    rows_.reserve(size_t(count));
    for (qsizetype row = 0; row < count; ++row)
        if (PassesFilters(row, predicates)) rows_.push_back(uint32_t(row));
}

void LogGridModel::SetColumnFilter(int column, const std::vector<qint64>& keys) {
    if (column < 0 || column >= GridColumns::Count) return;
    if (keys.empty()) {
        filters_.erase(column);
        filterOrder_.erase(std::remove(filterOrder_.begin(), filterOrder_.end(), column),
                           filterOrder_.end());
    } else {
        ColumnFilter f;
        std::vector<uint32_t> ranks;
        if (GridColumns::IsPooledText(column)) ranks = TextRanks();
        for (qint64 key : keys) {
            if (key == NullKey) {
                f.includeNull = true;
            } else if (GridColumns::IsPooledText(column)) {
                if (key > 0 && uint64_t(key) < table_->Texts().Count())
                    f.texts << table_->Texts().Text(uint32_t(key));
            } else {
                f.keys.push_back(key);
            }
        }
        const uint32_t* rank = ranks.data();
        std::sort(f.keys.begin(), f.keys.end(), [&](qint64 a, qint64 b) {
            return GridColumns::OrderKey(column, a, rank) < GridColumns::OrderKey(column, b, rank);
        });
        f.keys.erase(std::unique(f.keys.begin(), f.keys.end()), f.keys.end());
        f.texts.removeDuplicates();
        f.texts.sort(Qt::CaseInsensitive);
        filters_[column] = f;
        if (std::find(filterOrder_.begin(), filterOrder_.end(), column) == filterOrder_.end())
            filterOrder_.push_back(column);
    }
    if (filters_.empty()) filterEnabled_ = true;
    Rebuild();
}

void LogGridModel::ClearFilter() {
    filters_.clear();
    filterOrder_.clear();
    filterTextCodes_.clear();
    filterEnabled_ = true;
    Rebuild();
}

bool LogGridModel::IsColumnFiltered(int column) const {
    return filters_.count(column) > 0;
}

void LogGridModel::SetFilterEnabled(bool on) {
    if (on == filterEnabled_) return;
    filterEnabled_ = on;
    Rebuild();
}

std::vector<qint64> LogGridModel::ColumnFilterKeys(int column) const {
    std::vector<qint64> result;
    auto it = filters_.find(column);
    if (it == filters_.end()) return result;
    if (it->second.includeNull) result.push_back(NullKey);
    if (GridColumns::IsPooledText(column)) {
        const TextPool& pool = table_->Texts();
        QSet<QString> chosen(it->second.texts.begin(), it->second.texts.end());
        for (uint32_t id = 1; id < pool.Count(); ++id)
            if (chosen.contains(pool.Text(id))) result.push_back(id);
    } else {
        result.insert(result.end(), it->second.keys.begin(), it->second.keys.end());
    }
    return result;
}

std::vector<qint64> LogGridModel::FilterValues(int column) const {
    std::vector<qint64> result;
    if (detached_ || column < 0 || column >= GridColumns::Count) return result;
    auto predicates = MakePredicates(column);
    const qsizetype count = table_->RowCount();
    std::vector<uint32_t> ranks = TextRanks();
    if (GridColumns::IsPooledText(column)) {
        std::vector<uint8_t> seen(table_->Texts().Count(), 0);
        bool null = false;
        for (qsizetype row = 0; row < count; ++row) {
            if (!predicates.empty() && !PassesFilters(row, predicates)) continue;
            qint64 key = GridColumns::Key(*table_, row, column);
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
            if (!predicates.empty() && !PassesFilters(row, predicates)) continue;
            qint64 key = GridColumns::Key(*table_, row, column);
            if (any && key == last) continue;  // logs repeat values in runs
            result.push_back(key);
            last = key;
            any = true;
        }
    }
    const uint32_t* rank = ranks.data();
    std::sort(result.begin(), result.end(), [&](qint64 a, qint64 b) {
        return GridColumns::OrderKey(column, a, rank) < GridColumns::OrderKey(column, b, rank);
    });
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QString LogGridModel::ValueText(int column, qint64 key) const {
    if (key == NullKey) return blanksText_;
    return GridColumns::KeyText(*table_, column, key, language_, true);
}

namespace {
QString Quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
}  // namespace

QString LogGridModel::FilterText() const {
    return filterEnabled_ ? FilterExpression() : QString();
}

QString LogGridModel::FilterExpression() const {
    QStringList parts;
    for (int column : filterOrder_) {
        const ColumnFilter& f = filters_.at(column);
        QString name = QLatin1Char('[') + Caption(column).trimmed() + QLatin1Char(']');
        QStringList values;
        if (GridColumns::IsPooledText(column)) {
            for (const QString& text : f.texts) values << Quoted(text);
        } else {
            for (qint64 key : f.keys) {
                QString text = GridColumns::KeyText(*table_, column, key, language_, false);
                values << (GridColumns::IsInteger(column) ? text : Quoted(text));
            }
        }
        QString part;
        if (values.size() == 1)
            part = name + QLatin1String(" = ") + values.front();
        else if (values.size() > 1)
            part =
                name + QLatin1String(" IN (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
        if (f.includeNull) {
            QString isNull = name + QLatin1String(" IS NULL");
            part = part.isEmpty() ? isNull
                                  : QLatin1Char('(') + part + QLatin1String(" OR ") + isNull +
                                        QLatin1Char(')');
        }
        parts << part;
    }
    return parts.join(QLatin1String(" AND "));
}

// ---- sort ---------------------------------------------------------------------------------

std::vector<uint32_t> LogGridModel::TextRanks() const {
    const TextPool& pool = table_->Texts();
    std::vector<uint32_t> ids(pool.Count() > 0 ? pool.Count() - 1 : 0);
    std::iota(ids.begin(), ids.end(), 1u);
    std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
        int c = QString::compare(pool.Text(a), pool.Text(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : pool.Text(a) < pool.Text(b);
    });
    std::vector<uint32_t> rank(pool.Count(), 0);
    for (size_t i = 0; i < ids.size(); ++i) rank[ids[i]] = uint32_t(i);
    return rank;
}

namespace {

// Stable LSD radix sort of packed (key << shift | position) words on the key bits only; the
// words start in position order, so equal keys keep it.
void RadixSortKeyBits(std::vector<uint64_t>& words, std::vector<uint64_t>& buffer, int shift,
                      int keyBits) {
    constexpr int DigitBits = 11;
    constexpr size_t Buckets = size_t(1) << DigitBits;
    buffer.resize(words.size());
    std::vector<size_t> counts(Buckets);
    for (int done = 0; done < keyBits; done += DigitBits) {
        const int s = shift + done;
        std::fill(counts.begin(), counts.end(), 0);
        for (uint64_t w : words) ++counts[(w >> s) & (Buckets - 1)];
        if (std::find(counts.begin(), counts.end(), words.size()) != counts.end()) continue;
        size_t sum = 0;
        for (size_t& c : counts) {
            size_t n = c;
            c = sum;
            sum += n;
        }
        for (uint64_t w : words) buffer[counts[(w >> s) & (Buckets - 1)]++] = w;
        words.swap(buffer);
    }
}

}  // namespace

void LogGridModel::StableSortBy(int column, bool descending) {
    const size_t n = rows_.size();
    if (n < 2) return;
    std::vector<uint32_t> ranks;
    if (GridColumns::IsPooledText(column)) ranks = TextRanks();
    // Scratch vectors are kept between sorts: a million rows need no new pages each time.
    std::vector<uint64_t>& keys = scratchKeys_;
    keys.resize(n);
    uint64_t lo = ~uint64_t(0), hi = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t k = GridColumns::OrderKey(column, GridColumns::Key(*table_, rows_[i], column),
                                           ranks.data());
        if (descending) k = ~k;
        keys[i] = k;
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    if (lo == hi) return;
    const int keyBits = std::bit_width(hi - lo);
    const int rowBits = std::max(1, int(std::bit_width(uint64_t(n - 1))));
    std::vector<uint32_t>& sorted = scratchRows_;
    sorted.resize(n);
    if (keyBits + rowBits <= 64) {
        for (size_t i = 0; i < n; ++i) keys[i] = ((keys[i] - lo) << rowBits) | i;
        RadixSortKeyBits(keys, scratchBuffer_, rowBits, keyBits);
        const uint64_t mask = (uint64_t(1) << rowBits) - 1;
        for (size_t i = 0; i < n; ++i) sorted[i] = rows_[size_t(keys[i] & mask)];
    } else {
        std::vector<std::pair<uint64_t, uint32_t>> pairs(n);
        for (size_t i = 0; i < n; ++i) pairs[i] = {keys[i], rows_[i]};
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < n; ++i) sorted[i] = pairs[i].second;
    }
    rows_.swap(sorted);
}

void LogGridModel::SortRows() {
    if (sortColumn_ >= 0) StableSortBy(sortColumn_, sortOrder_ == Qt::DescendingOrder);
    for (auto it = groupColumns_.rbegin(); it != groupColumns_.rend(); ++it)
        StableSortBy(*it, *it == sortColumn_ && sortOrder_ == Qt::DescendingOrder);
}

void LogGridModel::Sort(int column, Qt::SortOrder order) {
    sortColumn_ = (column >= 0 && column < GridColumns::Count) ? column : -1;
    sortOrder_ = order;
    Rebuild();
}

// ---- grouping -----------------------------------------------------------------------------

void LogGridModel::GroupBy(int column, int level) {
    if (column < 0 || column >= GridColumns::Count) return;
    groupColumns_.erase(std::remove(groupColumns_.begin(), groupColumns_.end(), column),
                        groupColumns_.end());
    if (level < 0 || level > int(groupColumns_.size())) level = int(groupColumns_.size());
    groupColumns_.insert(groupColumns_.begin() + level, column);
    Rebuild();
}

void LogGridModel::Ungroup(int column) {
    auto end = std::remove(groupColumns_.begin(), groupColumns_.end(), column);
    if (end == groupColumns_.end()) return;
    groupColumns_.erase(end, groupColumns_.end());
    Rebuild();
}

void LogGridModel::ClearGrouping() {
    if (groupColumns_.empty()) return;
    groupColumns_.clear();
    Rebuild();
}

void LogGridModel::BuildGroups() {
    nodes_.clear();
    topCount_ = 0;
    if (groupColumns_.empty() || rows_.empty()) return;
    auto makeRuns = [this](int parent, int level, int first, int count) {
        const int column = groupColumns_[size_t(level)];
        int rowInParent = 0;
        int start = first;
        qint64 runKey = GridColumns::Key(*table_, rows_[size_t(first)], column);
        for (int i = first + 1; i <= first + count; ++i) {
            qint64 key =
                i < first + count ? GridColumns::Key(*table_, rows_[size_t(i)], column) : runKey;
            if (i < first + count && key == runKey) continue;
            nodes_.push_back({level, runKey, parent, rowInParent++, start, i - start});
            start = i;
            runKey = key;
        }
    };
    makeRuns(-1, 0, 0, int(rows_.size()));
    topCount_ = int(nodes_.size());
    size_t levelStart = 0;
    size_t levelEnd = nodes_.size();
    for (int level = 1; level < int(groupColumns_.size()); ++level) {
        for (size_t i = levelStart; i < levelEnd; ++i) {
            int firstChild = int(nodes_.size());
            makeRuns(int(i), level, nodes_[i].firstRow, nodes_[i].rowCount);
            nodes_[i].firstChild = firstChild;
            nodes_[i].childCount = int(nodes_.size()) - firstChild;
        }
        levelStart = levelEnd;
        levelEnd = nodes_.size();
    }
}

std::vector<qint64> LogGridModel::GroupPath(const QModelIndex& index) const {
    std::vector<qint64> path;
    if (!IsGroupIndex(index)) return path;
    int parentNode = int(index.internalId()) - 1;
    int node = parentNode < 0 ? index.row() : nodes_[size_t(parentNode)].firstChild + index.row();
    for (; node >= 0; node = nodes_[size_t(node)].parent)
        path.insert(path.begin(), nodes_[size_t(node)].key);
    return path;
}

QModelIndex LogGridModel::GroupIndexOfPath(const std::vector<qint64>& path) const {
    if (path.empty() || path.size() > groupColumns_.size()) return {};
    int first = 0;
    int count = topCount_;
    int found = -1;
    for (size_t level = 0; level < path.size(); ++level) {
        found = -1;
        for (int i = first; i < first + count; ++i)
            if (nodes_[size_t(i)].key == path[level]) found = i;
        if (found < 0) return {};
        first = nodes_[size_t(found)].firstChild;
        count = nodes_[size_t(found)].childCount;
    }
    const Node& n = nodes_[size_t(found)];
    return createIndex(n.rowInParent, 0, quintptr(n.parent + 1));
}

QModelIndex LogGridModel::IndexOfShownRow(qsizetype position, int column) const {
    if (position < 0 || position >= qsizetype(rows_.size())) return {};
    if (groupColumns_.empty()) return index(int(position), column);
    int first = 0;
    int count = topCount_;
    int node = -1;
    for (size_t level = 0; level < groupColumns_.size(); ++level) {
        auto begin = nodes_.begin() + first;
        auto it = std::upper_bound(begin, begin + count, int(position),
                                   [](int p, const Node& n) { return p < n.firstRow; });
        node = int(it - nodes_.begin()) - 1;
        first = nodes_[size_t(node)].firstChild;
        count = nodes_[size_t(node)].childCount;
    }
    return createIndex(int(position) - nodes_[size_t(node)].firstRow, column, quintptr(node + 1));
}

void LogGridModel::Rebuild() {
    beginResetModel();
    Filter();
    SortRows();
    BuildGroups();
    endResetModel();
    Q_EMIT ShownRowsChanged();
}
