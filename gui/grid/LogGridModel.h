#pragma once
// The grid's model over MemData: a vector of row indexes after filter, sort and grouping, and a
// tree of group rows over it. Only rows that the view asks for are formatted.
#include <QAbstractItemModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "core/app/TranslationTable.h"
#include "gui/grid/GridColumns.h"
#include "gui/grid/RowMarking.h"

class LogTable;

class LogGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { IsGroupRole = Qt::UserRole + 1, GroupTextRole, TableRowRole };

    explicit LogGridModel(const LogTable* table, QObject* parent = nullptr);
    ~LogGridModel() override;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetLanguage(const QString& language);
    QString Language() const { return language_; }
    QString Caption(int column) const;
    // Shown for empty values in group rows and filter lists.
    void SetBlanksText(const QString& text);

    // Detached: the model shows nothing and does not touch the table.
    void Detach();
    // Re-reads the table; filter, sort and grouping are kept.
    void Attach();
    bool IsDetached() const { return detached_; }

    // Filter of one column: the keys of the values it lets pass (pooled texts as pool ids of the
    // current table). An empty list removes the column's filter.
    void SetColumnFilter(int column, const std::vector<qint64>& keys);
    void ClearFilter();
    bool HasFilter() const { return !filterOrder_.empty(); }
    bool IsColumnFiltered(int column) const;
    // Switched off, the filter is kept but lets every row pass.
    void SetFilterEnabled(bool on);
    bool IsFilterEnabled() const { return filterEnabled_; }
    // Keys chosen in a column's filter (pooled texts resolved to current pool ids).
    std::vector<qint64> ColumnFilterKeys(int column) const;
    // Distinct keys of the column over the rows passing the other columns' filters, in value
    // order (Null first).
    std::vector<qint64> FilterValues(int column) const;
    QString ValueText(int column, qint64 key) const;
    // "[Ereignis] = '  Start WEA' AND [WEA] IN (1, 2)"; empty when no filter is in force.
    QString FilterText() const;
    // The same text also while the filter is switched off.
    QString FilterExpression() const;

    // column -1 removes the sort order.
    void Sort(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // Grouping levels, outermost first.
    void GroupBy(int column, int level = -1);
    void Ungroup(int column);
    void ClearGrouping();
    const std::vector<int>& GroupColumns() const { return groupColumns_; }

    RowMarkingSet& Markings() { return markings_; }
    const RowMarkingSet& Markings() const { return markings_; }
    // Call after switching markings on or off: repaints.
    void MarkingsChanged();
    // Marking index of a table row, -1 for none.
    int MarkingOfRow(qsizetype tableRow) const;

    // Table rows after filter, sort and grouping, in display order.
    const std::vector<uint32_t>& ShownRows() const { return rows_; }
    // Index of the leaf showing position p of ShownRows().
    QModelIndex IndexOfShownRow(qsizetype position, int column = 0) const;
    bool IsGroupIndex(const QModelIndex& index) const;
    // Key path of a group row (outermost level first), for keeping groups open over rebuilds.
    std::vector<qint64> GroupPath(const QModelIndex& index) const;
    QModelIndex GroupIndexOfPath(const std::vector<qint64>& path) const;

Q_SIGNALS:
    void ShownRowsChanged();

private:
    struct ColumnFilter {
        std::vector<qint64> keys;  // sorted; not for pooled texts
        QStringList texts;         // pooled texts (Ereignis, StatusWEA)
        bool includeNull = false;
    };
    struct Node {
        int level;
        qint64 key;
        int parent;  // node index, -1 for top level
        int rowInParent;
        int firstRow;  // range in rows_
        int rowCount;
        int firstChild = -1;  // node index of the first sub-group
        int childCount = 0;
    };
    class Predicate;

    void Rebuild();
    void Filter();
    void SortRows();
    void StableSortBy(int column, bool descending);
    void BuildGroups();
    bool PassesFilters(qsizetype row, const std::vector<Predicate>& predicates) const;
    std::vector<Predicate> MakePredicates(int exceptColumn) const;
    std::vector<uint32_t> TextRanks() const;
    int ChildCount(int nodeOrRoot) const;
    bool ChildrenAreGroups(int nodeOrRoot) const;
    void RememberEventCodes();
    void TranslateEventFilter();
    QString GroupText(const Node& node) const;

    const LogTable* table_;
    QString language_;
    QString blanksText_;
    TranslationTable texts_;
    bool detached_ = false;
    std::map<int, ColumnFilter> filters_;
    std::vector<int> filterOrder_;
    bool filterEnabled_ = true;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<int> groupColumns_;
    std::vector<uint32_t> rows_;
    std::vector<uint32_t> scratchRows_;
    std::vector<uint64_t> scratchKeys_;
    std::vector<uint64_t> scratchBuffer_;
    std::vector<Node> nodes_;
    int topCount_ = 0;  // top-level group nodes (nodes_[0..topCount_))
    RowMarkingSet markings_;
    mutable std::vector<int16_t> markingOfText_;  // by Ereignis pool id; -2 = not yet known
    // Event codes behind the texts of the Ereignis filter, so a language switch can carry it.
    std::map<QString, std::set<int>> filterTextCodes_;
};
