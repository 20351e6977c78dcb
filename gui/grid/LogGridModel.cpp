/*
 * Presents the rows of a LogView to Qt item views, as a flat list or as a tree with groups inside
 * and table rows as leaves. An index holds only its row, column and parent group, and the
 * callbacks work out from these the place in Groups() or ShownRows(). Filter, grouping and attach
 * or detach go through Rebuild(), which wraps them in a model reset, while a sort without groups
 * normally just announces changed cells. Row colours are cached by text id, and that cache has to
 * be emptied when texts, captions or switched markings change.
 */
#include "gui/grid/LogGridModel.h"

#include <QBrush>

#include "core/app/FieldDisplay.h"
#include "core/log/LogTable.h"

using ViewColumns::NullKey;

LogGridModel::LogGridModel(const LogTable* table, QObject* parent)
    : QAbstractItemModel(parent), table_(table), view_(table) {
    // Going through SetLanguage() makes language_ and the marking captions agree from the start.
    // It calls rowCount(), which reads view_, so view_ has to be built before this point.
    SetLanguage(QStringLiteral("de"));
}

LogGridModel::~LogGridModel() = default;

// Both the change and the view's rebuild can invalidate existing indexes, so they run between the
// two reset calls. ShownRowsChanged() comes last, when listeners can already read the new rows and
// ask for indexes.
template <typename Change>
void LogGridModel::Rebuild(Change change) {
    beginResetModel();
    change();
    view_.Rebuild();
    endResetModel();
    Q_EMIT ShownRowsChanged();
}

// ---- tree ---------------------------------------------------------------------------------
// An index's internal id is its parent group + 1 (0: top level).

int LogGridModel::ChildCount(int group) const {
    // Group -1 stands for the root. An outer group counts its direct subgroups, an innermost one
    // its table rows.
    if (group < 0)
        return view_.GroupColumns().empty() ? int(ShownRows().size()) : view_.TopGroupCount();
    const LogView::Group& g = view_.Groups()[size_t(group)];
    return ChildrenAreGroups(group) ? g.childCount : g.rowCount;
}

// Levels count from 0. With two grouping columns the root and level 0 hold groups (0 + 1 < 2),
// while level 1 holds table rows (1 + 1 < 2 fails).
bool LogGridModel::ChildrenAreGroups(int group) const {
    if (view_.GroupColumns().empty()) return false;
    if (group < 0) return true;
    return view_.Groups()[size_t(group)].level + 1 < int(view_.GroupColumns().size());
}

// Siblings are either all groups or all table rows, so the parent group in the internal id decides
// and the row is not needed. Indexes of another model are refused first, since their internal ids
// mean something else.
bool LogGridModel::IsGroupIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return false;
    return ChildrenAreGroups(int(index.internalId()) - 1);
}

QModelIndex LogGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ViewColumns::Count) return {};
    if (view_.GroupColumns().empty()) {
        // Flat rows: the view asks for every one of them when it lays them out.
        if (parent.isValid() || size_t(row) >= ShownRows().size()) return {};
        return createIndex(row, column, quintptr(0));
    }
    int group = -1;
    if (parent.isValid()) {
        if (!IsGroupIndex(parent)) return {};
        int grand = int(parent.internalId()) - 1;
        // Turns the parent's row into its position in Groups(): top groups stand at the front,
        // deeper siblings lie side by side from their parent's firstChild. With firstChild 5, row
        // 2 is group 7.
        group = grand < 0 ? parent.row() : view_.Groups()[size_t(grand)].firstChild + parent.row();
    }
    if (row >= ChildCount(group)) return {};
    // The shift by one keeps the root's -1 out of the unsigned id: top-level items get 0, children
    // of group 7 get 8.
    return createIndex(row, column, quintptr(group + 1));
}

// The id names the parent group, whose own row and parent give the index to return. For a child
// with id 8 that is group 7; if it has rowInParent 2 and parent 1, the result is row 2 with id 2.
// Column 0 is used because only that column has children.
QModelIndex LogGridModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    int group = int(child.internalId()) - 1;
    if (group < 0) return {};
    const LogView::Group& g = view_.Groups()[size_t(group)];
    return createIndex(g.rowInParent, 0, quintptr(g.parent + 1));
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return ChildCount(-1);
    // By Qt's tree convention only column 0 carries children; table rows have none in any column.
    if (parent.column() > 0 || !IsGroupIndex(parent)) return 0;
    int grand = int(parent.internalId()) - 1;
    return ChildCount(grand < 0 ? parent.row()
                                : view_.Groups()[size_t(grand)].firstChild + parent.row());
}

int LogGridModel::columnCount(const QModelIndex&) const {
    return ViewColumns::Count;
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells the view that it need not look for children below a table row.
    if (view_.GroupColumns().empty() || !IsGroupIndex(index)) f |= Qt::ItemNeverHasChildren;
    return f;
}

bool LogGridModel::hasChildren(const QModelIndex& parent) const {
    // Answers for the root without counting: groups exist only where there are shown rows.
    if (!parent.isValid()) return !ShownRows().empty();
    return IsGroupIndex(parent) && rowCount(parent) > 0;
}

QString LogGridModel::GroupText(const LogView::Group& group) const {
    int column = view_.GroupColumns()[size_t(group.level)];
    QString value =
        group.key == NullKey
            ? blanksText_
            : ViewColumns::KeyText(*table_, column, group.key, language_, true).trimmed();
    // The arg() overload with several strings replaces all markers in one pass, so a "%1" inside a
    // value stays as it is. The number is the group's table rows, also when its direct children
    // are subgroups.
    return QStringLiteral("%1: %2 (%3)")
        .arg(Caption(column).trimmed(), value, QString::number(group.rowCount));
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || view_.IsDetached()) return {};
    const std::vector<LogView::Group>& groups = view_.Groups();
    int parentGroup = int(index.internalId()) - 1;
    if (ChildrenAreGroups(parentGroup)) {
        int group =
            parentGroup < 0 ? index.row() : groups[size_t(parentGroup)].firstChild + index.row();
        switch (role) {
            case IsGroupRole:
                return true;
            case GroupTextRole:
                return GroupText(groups[size_t(group)]);
            default:
                return {};
        }
    }
    const std::vector<uint32_t>& rows = ShownRows();
    size_t position = size_t(index.row());
    // Inside a group the index's row counts from the group's first shown row: row 2 with firstRow
    // 40 is position 42 of ShownRows(). Flat rows are positions already.
    if (parentGroup >= 0) position += size_t(groups[size_t(parentGroup)].firstRow);
    if (position >= rows.size()) return {};
    qsizetype row = rows[position];
    if (row >= table_->RowCount()) return {};  // table emptied without detaching first
    switch (role) {
        case Qt::DisplayRole:
            return ViewColumns::CellText(*table_, row, index.column(), language_);
        case Qt::TextAlignmentRole:
            return index.column() == ViewColumns::Ereignis ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                           : int(Qt::AlignCenter);
        case Qt::BackgroundRole: {
            // The column plays no part here, so a marking colours the whole row.
            int marking = MarkingOfRow(row);
            if (marking < 0) return {};
            return QBrush(QColor(RowMarkingsInTestOrder()[size_t(marking)].colour));
        }
        case IsGroupRole:
            return false;
        case TableRowRole:
            return qlonglong(row);
        default:
            return {};
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ViewColumns::Count) return {};
    if (role == Qt::DisplayRole) return Caption(section);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::ToolTipRole) {
        // The full caption, also when the column is too narrow for it, and the values' unit.
        const QString unit = section < ViewColumns::Shown
                                 ? FieldUnit(ViewColumns::Field(section), language_).trimmed()
                                 : QString();
        const QString caption = Caption(section).trimmed();
        return unit.isEmpty() ? caption : QStringLiteral("%1 [%2]").arg(caption, unit);
    }
    return {};
}

QString LogGridModel::Caption(int column) const {
    return ViewColumns::Caption(column, language_);
}

// Markings are matched against captions in the current language, so the cached matches are void
// once the captions change. The markings must have their new captions before dataChanged makes a
// view ask for colours again.
void LogGridModel::SetLanguage(const QString& language) {
    language_ = language;
    markings_.SetLanguage(language);
    markingOfText_.clear();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ViewColumns::Count - 1);
    // An empty model has no last row, and rowCount() - 1 would give an invalid index.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ViewColumns::Count - 1));
}

void LogGridModel::SetBlanksText(const QString& text) {
    blanksText_ = text;
}

// ---- markings -----------------------------------------------------------------------------

int LogGridModel::MarkingOfRow(qsizetype tableRow) const {
    // Rows with the same event text share one pool id, so each text is matched once and later rows
    // read the cached answer. This keeps painting cheap, as data() asks for the colour of every
    // cell.
    uint32_t id = table_->TextId(tableRow, LogField::Ereignis);
    // Grows the cache to the current pool size. Texts added since the last call start as -2, while
    // answers already found stay.
    if (id >= markingOfText_.size()) markingOfText_.resize(size_t(table_->Texts().Count()), -2);
    if (id >= markingOfText_.size()) return -1;
    int16_t& cached = markingOfText_[id];
    // Id 0 never gets a marking. Storing -1 for "none" apart from -2 for "unknown" keeps unmarked
    // texts from being matched again and again.
    if (cached == -2) cached = int16_t(id == 0 ? -1 : markings_.Match(table_->Texts().Text(id)));
    return cached;
}

void LogGridModel::MarkingsChanged() {
    // Match() looks only at enabled markings, so switching one can change the answer for any text.
    markingOfText_.clear();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ViewColumns::Count - 1));
}

// ---- attach / detach ----------------------------------------------------------------------

void LogGridModel::Detach() {
    Rebuild([this] { view_.Detach(); });
}

void LogGridModel::Attach() {
    // The cache is indexed by pool id, and after the table is read again an id may stand for
    // another text.
    markingOfText_.clear();
    Rebuild([this] { view_.Attach(); });
}

// ---- filter -------------------------------------------------------------------------------

void LogGridModel::SetColumnFilter(int column, const std::vector<qint64>& keys) {
    if (column < 0 || column >= ViewColumns::Count) return;
    Rebuild([&] { view_.SetColumnFilter(column, keys); });
}

void LogGridModel::SetFilter(const LogFilter& filter) {
    Rebuild([&] { view_.SetFilter(filter); });
}

void LogGridModel::ClearFilter() {
    Rebuild([this] { view_.ClearFilter(); });
}

bool LogGridModel::IsColumnFiltered(int column) const {
    return view_.Filter().IsColumnFiltered(column);
}

void LogGridModel::SetFilterEnabled(bool on) {
    // Without a real change there is no reset, which would cost an attached view its selection and
    // open groups.
    if (on == view_.IsFilterEnabled()) return;
    Rebuild([&] { view_.SetFilterEnabled(on); });
}

std::vector<qint64> LogGridModel::ColumnFilterKeys(int column) const {
    return view_.Filter().Keys(*table_, column);
}

std::vector<qint64> LogGridModel::FilterValues(int column) const {
    return view_.FilterValues(column);
}

QString LogGridModel::ValueText(int column, qint64 key) const {
    // Null has no text of its own and gets the same wording as in group rows. Other values keep
    // their blanks here, whereas GroupText() trims them.
    if (key == NullKey) return blanksText_;
    return ViewColumns::KeyText(*table_, column, key, language_, true);
}

QString LogGridModel::FilterText() const {
    return view_.FilterText(language_);
}

QString LogGridModel::FilterExpression() const {
    return view_.Filter().Text(language_);
}

// ---- sort and grouping --------------------------------------------------------------------

void LogGridModel::Sort(int column, Qt::SortOrder order) {
    if (!view_.GroupColumns().empty() || view_.IsDetached()) {
        Rebuild([&] { view_.SetSort(column, order == Qt::DescendingOrder); });
        return;
    }
    // Without groups a sort keeps the rows and changes only which table row each one shows: the
    // cells change in place, so a view repaints them instead of laying every row out again.
    const size_t count = ShownRows().size();
    // Sent before view_ changes, so a listener can still read which table rows its current row and
    // selection stand for.
    Q_EMIT RowsAboutToBeReordered();
    view_.SetSort(column, order == Qt::DescendingOrder);
    view_.Rebuild();
    // A pure sort keeps the number of rows; a different number means that in-place cell changes
    // would not describe the new state.
    if (ShownRows().size() != count) {
        // The table changed without a detach: start over.
        beginResetModel();
        endResetModel();
    } else if (count > 0) {
        Q_EMIT dataChanged(index(0, 0), index(int(count) - 1, ViewColumns::Count - 1));
    }
    Q_EMIT ShownRowsChanged();
}

void LogGridModel::GroupBy(int column, int level) {
    if (column < 0 || column >= ViewColumns::Count) return;
    Rebuild([&] { view_.GroupBy(column, level); });
}

void LogGridModel::Ungroup(int column) {
    // A column that is not grouped is left alone, which spares the view a needless reset.
    if (std::find(view_.GroupColumns().begin(), view_.GroupColumns().end(), column) ==
        view_.GroupColumns().end())
        return;
    Rebuild([&] { view_.Ungroup(column); });
}

void LogGridModel::ClearGrouping() {
    if (view_.GroupColumns().empty()) return;
    Rebuild([this] { view_.ClearGrouping(); });
}

// Climbs from the group to the root and puts each key in front, so the outermost ends up first.
// Positions in Groups() may shift with a rebuild, which is why the path is made of keys. A table
// row gives an empty path.
std::vector<qint64> LogGridModel::GroupPath(const QModelIndex& index) const {
    std::vector<qint64> path;
    if (!IsGroupIndex(index)) return path;
    const std::vector<LogView::Group>& groups = view_.Groups();
    int parentGroup = int(index.internalId()) - 1;
    int group =
        parentGroup < 0 ? index.row() : groups[size_t(parentGroup)].firstChild + index.row();
    for (; group >= 0; group = groups[size_t(group)].parent)
        path.insert(path.begin(), groups[size_t(group)].key);
    return path;
}

// Reverse of GroupPath(): on each level it searches the siblings for the key and then goes down to
// that group's children. A path shorter than the grouping yields an outer group; a key that no
// longer exists yields an invalid index.
QModelIndex LogGridModel::GroupIndexOfPath(const std::vector<qint64>& path) const {
    const std::vector<LogView::Group>& groups = view_.Groups();
    if (path.empty() || path.size() > view_.GroupColumns().size()) return {};
    int first = 0;
    int count = view_.TopGroupCount();
    int found = -1;
    for (size_t level = 0; level < path.size(); ++level) {
        found = -1;
        for (int i = first; i < first + count; ++i)
            if (groups[size_t(i)].key == path[level]) found = i;
        if (found < 0) return {};
        first = groups[size_t(found)].firstChild;
        count = groups[size_t(found)].childCount;
    }
    const LogView::Group& g = groups[size_t(found)];
    return createIndex(g.rowInParent, 0, quintptr(g.parent + 1));
}

QModelIndex LogGridModel::IndexOfShownRow(qsizetype position, int column) const {
    if (position < 0 || position >= qsizetype(ShownRows().size())) return {};
    if (view_.GroupColumns().empty()) return index(int(position), column);
    const std::vector<LogView::Group>& groups = view_.Groups();
    int first = 0;
    int count = view_.TopGroupCount();
    int group = -1;
    for (size_t level = 0; level < view_.GroupColumns().size(); ++level) {
        auto begin = groups.begin() + first;
        // Siblings are ordered by firstRow, so the group holding the position is the one before
        // the first that starts after it. With starts 0, 3 and 7, position 5 stops at 7 and steps
        // back to the group starting at 3.
        auto it = std::upper_bound(begin, begin + count, int(position),
                                   [](int p, const LogView::Group& g) { return p < g.firstRow; });
        group = int(it - groups.begin()) - 1;
        first = groups[size_t(group)].firstChild;
        count = groups[size_t(group)].childCount;
    }
    // The row is relative to the innermost group: position 5 in a group starting at 3 is its row
    // 2.
    return createIndex(int(position) - groups[size_t(group)].firstRow, column, quintptr(group + 1));
}
