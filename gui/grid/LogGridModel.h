#pragma once
// The grid's model over MemData: a Qt adapter over the LogView (filter, sort, grouping and the
// shown rows live there) that formats cells, captions and group rows and colours rows by their
// marking. Only rows that the view asks for are formatted.
#include <QAbstractItemModel>
#include <QColor>
#include <QStringList>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/view/LogView.h"
#include "core/view/ViewColumns.h"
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
    bool hasChildren(const QModelIndex& parent = {}) const override;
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
    bool IsDetached() const { return view_.IsDetached(); }
    const LogView& View() const { return view_; }

    // Filter of one column: the keys of the values it lets pass (pooled texts as pool ids of the
    // current table). An empty list removes the column's filter.
    void SetColumnFilter(int column, const std::vector<qint64>& keys);
    void ClearFilter();
    bool HasFilter() const { return !view_.Filter().IsEmpty(); }
    // A whole filter at once (a parsed filter text).
    void SetFilter(const LogFilter& filter);
    bool IsColumnFiltered(int column) const;
    // Switched off, the filter is kept but lets every row pass.
    void SetFilterEnabled(bool on);
    bool IsFilterEnabled() const { return view_.IsFilterEnabled(); }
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

    // column -1 removes the sort order. Without grouping the rows stay and their cells change
    // (RowsAboutToBeReordered, then dataChanged); with grouping the model is reset.
    void Sort(int column, Qt::SortOrder order);
    int SortColumn() const { return view_.SortColumn(); }
    Qt::SortOrder SortOrder() const {
        return view_.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder;
    }

    // Grouping levels, outermost first.
    void GroupBy(int column, int level = -1);
    void Ungroup(int column);
    void ClearGrouping();
    const std::vector<int>& GroupColumns() const { return view_.GroupColumns(); }

    RowMarkingSet& Markings() { return markings_; }
    const RowMarkingSet& Markings() const { return markings_; }
    // Call after switching markings on or off: repaints.
    void MarkingsChanged();
    // Marking index of a table row, -1 for none.
    int MarkingOfRow(qsizetype tableRow) const;

    // Table rows after filter, sort and grouping, in display order.
    const std::vector<uint32_t>& ShownRows() const { return view_.ShownRows(); }
    // Index of the leaf showing position p of ShownRows().
    QModelIndex IndexOfShownRow(qsizetype position, int column = 0) const;
    bool IsGroupIndex(const QModelIndex& index) const;
    // Key path of a group row (outermost level first), for keeping groups open over rebuilds.
    std::vector<qint64> GroupPath(const QModelIndex& index) const;
    QModelIndex GroupIndexOfPath(const std::vector<qint64>& path) const;

Q_SIGNALS:
    void ShownRowsChanged();
    // The flat rows are about to show other table rows: what pointed at a row (current row,
    // selection) no longer means the same record.
    void RowsAboutToBeReordered();

private:
    bool ChildrenAreGroups(int groupOrRoot) const;
    int ChildCount(int groupOrRoot) const;
    QString GroupText(const LogView::Group& group) const;
    // Runs a change of the view and its rebuild inside a model reset.
    template <typename Change>
    void Rebuild(Change change);

    const LogTable* table_;
    LogView view_;
    QString language_;
    QString blanksText_;
    RowMarkingSet markings_;
    mutable std::vector<int16_t> markingOfText_;  // by Ereignis pool id; -2 = not yet known
};
