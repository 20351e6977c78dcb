#pragma once
// The log as the grid shows it, without widgets: the filter (switched on or off), the sort
// column and direction, the grouping levels, and from these the table rows in display order
// with the group tree over them. The grid's model, the command line and every window that works
// on "the rows the grid shows" use this one selection. Setters only record; Rebuild() selects.
//
//   LogView view(&table);
//   view.SetFilter(filter);  view.SetSort(ViewColumns::Datum, true);  view.Rebuild();
//   for (uint32_t row : view.ShownRows()) ...
#include <vector>

#include "core/view/LogFilter.h"
#include "core/view/RowSorter.h"

class LogTable;

class LogView {
public:
    // One group row: a run of equal keys of its level's column within its parent's rows.
    struct Group {
        int level;
        qint64 key;
        int parent;  // group index, -1 for top level
        int rowInParent;
        int firstRow;  // range in ShownRows()
        int rowCount;
        int firstChild = -1;  // group index of the first sub-group
        int childCount = 0;
    };

    explicit LogView(const LogTable* table);

    // Detached, the view selects nothing and does not read the table (a job refills it);
    // attaching again keeps filter, sort and grouping (an Ereignis filter follows a change of
    // the event texts' language). Rebuild() follows either.
    void Detach();
    void Attach();
    bool IsDetached() const { return detached_; }

    const LogFilter& Filter() const { return filter_; }
    void SetFilter(const LogFilter& filter);
    // keys of the current table; an empty list removes the column's filter.
    void SetColumnFilter(int column, const std::vector<qint64>& keys);
    void ClearFilter();
    // Switched off, the filter is kept but lets every row pass. Removing the last column's
    // filter switches it on again.
    void SetFilterEnabled(bool on) { filterEnabled_ = on; }
    bool IsFilterEnabled() const { return filterEnabled_; }
    // The filter bar's text: the filter's text form, empty while switched off.
    QString FilterText(const QString& language) const;

    // column -1: table order.
    void SetSort(int column, bool descending);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }

    // Grouping levels, outermost first; level -1 appends.
    void GroupBy(int column, int level = -1);
    // Returns false when the column was not grouped.
    bool Ungroup(int column);
    void ClearGrouping() { groupColumns_.clear(); }
    const std::vector<int>& GroupColumns() const { return groupColumns_; }

    // Filter, sort (grouping columns outermost) and the group tree.
    void Rebuild();
    // Table rows after filter, sort and grouping, in display order.
    const std::vector<uint32_t>& ShownRows() const { return rows_; }
    // Groups: the top level first (TopGroupCount()), then each level's children together.
    const std::vector<Group>& Groups() const { return groups_; }
    int TopGroupCount() const { return topCount_; }

    // Distinct keys of a column over the rows passing the other columns' filters, in value
    // order (Null first): the choices of its filter drop-down.
    std::vector<qint64> FilterValues(int column) const;

private:
    void Select();
    void Sort();
    void BuildGroups();

    const LogTable* table_;
    bool detached_ = false;
    LogFilter filter_;
    bool filterEnabled_ = true;
    int sortColumn_ = -1;
    bool descending_ = false;
    std::vector<int> groupColumns_;
    std::vector<uint32_t> rows_;
    std::vector<Group> groups_;
    int topCount_ = 0;
    RowSorter sorter_;
};
