#pragma once
// The log grid of the main window: shows MemData through our own model with filter, sort,
// grouping and row markings. "Rows the grid shows" (ShownRows) is what printing, the CSV export
// and the statistics work on.
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "core/app/AppSettings.h"
#include "gui/grid/GridLocalizer.h"
#include "gui/grid/RowMarking.h"

class LogTable;
class QAction;
class QMenu;
class GridFilterBar;
class GridFilterPopup;
class GridGroupByBox;
class FlatView;
class GridHeaderView;
class GroupView;
class LogGridModel;
class QAbstractItemView;

class LogGrid : public QWidget {
    Q_OBJECT
public:
    explicit LogGrid(LogTable* table, QWidget* parent = nullptr);
    ~LogGrid() override;

    // Language of captions, units and built-in texts ("de", "uk", "dk").
    void SetLanguage(const QString& language);

    // While a job fills or rewrites the table the grid is detached from it; attaching again
    // rebuilds the view (filter and sort are kept) and makes the first row current.
    void DetachTable();
    void AttachTable();
    void MakeFirstRowCurrent();
    void ClearFilter();
    QString FilterText() const;

    // Row indexes into the table after filter, sort and grouping, in display order.
    std::vector<qsizetype> ShownRows() const;
    qsizetype ShownRowCount() const;

    // Column visibility and widths (n = 0..15 in Config.ini numbering), markings, group-by box.
    void ApplySettings(const WindowSettings& settings);
    void StoreSettings(WindowSettings& settings) const;

    // Fills the menus "Ansicht" (16 check entries) and "Markierungen" (39 check entries); the
    // entries stay translated and in step with the grid.
    void PopulateViewMenu(QMenu* menu);
    void PopulateMarkingMenu(QMenu* menu);
    void SetGroupByBoxVisible(bool visible);
    bool IsGroupByBoxVisible() const;

    // Finer control, used by the menus, the header and the tests.
    void SetColumnVisible(int n, bool visible);
    bool IsColumnVisible(int n) const;
    void SetColumnWidth(int n, int width);
    int ColumnWidth(int n) const;
    // Width that shows the caption in any language with sort arrow and filter button, and a
    // typical value, in the grid's current font. Columns left at the default width (80, never
    // resized) get it, and follow a change of font.
    int FittedWidth(int n) const;
    bool HasFittedWidth(int n) const { return fitted_[size_t(n)]; }
    // index in test order (see RowMarkingsInTestOrder()).
    void SetMarkingEnabled(int index, bool on);
    bool IsMarkingEnabled(int index) const;
    void SortByColumn(int column, Qt::SortOrder order);
    void GroupByColumn(int column, int level = -1);
    void UngroupColumn(int column);
    void ClearGrouping();
    void ExpandAllGroups();
    void CollapseAllGroups();
    // Opens the filter drop-down of a column below its header.
    GridFilterPopup* ShowFilterPopup(int column);

    LogGridModel* Model() const { return model_; }
    // The view on screen: the flat one without grouping, the grouped one with it. Both show the
    // same model and keep their headers' columns, widths and sort arrow in step.
    QAbstractItemView* View() const;
    GridHeaderView* Header() const;
    FlatView* Flat() const { return flat_; }
    GroupView* Grouped() const { return grouped_; }
    bool AnyColumnShown() const;
    GridFilterBar* FilterBar() const { return filterBar_; }
    GridGroupByBox* GroupByBox() const { return groupByBox_; }
    const GridLocalizer& Localizer() const { return localizer_; }
    QAction* ViewAction(int n) const { return viewActions_[size_t(n)]; }
    QAction* MarkingAction(int index) const { return markingActions_[size_t(index)]; }

Q_SIGNALS:
    // The set or order of shown rows changed (filter, sort, grouping, new data).
    void ShownRowsChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void RefitColumns();
    // Shows the view that fits the grouping (on a change, with the scroll offset and focus).
    void ShowFittingView();
    std::array<GridHeaderView*, 2> Headers() const { return {flatHeader_, groupedHeader_}; }
    void ResizeSection(int n, int width);
    void OnShownRowsChanged();
    void OnSortClicked(int column);
    void OnHeaderMenu(int column, const QPoint& globalPos);
    void UpdateTexts();
    void UpdateFilterBar();
    void UpdateGroupByBox();
    void SaveExpanded();
    void RestoreExpanded();

    LogTable* table_;
    LogGridModel* model_;
    FlatView* flat_;
    GroupView* grouped_;
    GridHeaderView* flatHeader_;
    GridHeaderView* groupedHeader_;
    GridGroupByBox* groupByBox_;
    GridFilterBar* filterBar_;
    GridLocalizer localizer_;
    QString language_ = QStringLiteral("de");
    std::array<int, GridColumnCount> widths_ = WindowSettings::MakeWidths();
    std::array<bool, GridColumnCount> fitted_{};
    std::array<QAction*, GridColumnCount> viewActions_{};
    std::array<QAction*, RowMarkingCount> markingActions_{};
    std::vector<std::vector<qint64>> expandedGroups_;
    bool groupByBoxVisible_ = false;
};
