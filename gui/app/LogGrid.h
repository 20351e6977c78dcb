#pragma once
// The log grid of the main window: shows MemData through our own model with filter, sort,
// grouping and row markings. "Rows the grid shows" (ShownRows) is what printing, the CSV export
// and the statistics work on.
#include <QString>
#include <QWidget>
#include <vector>

#include "app/AppSettings.h"

class LogTable;
class QMenu;
class QTableView;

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

Q_SIGNALS:
    // The set or order of shown rows changed (filter, sort, grouping, new data).
    void ShownRowsChanged();

private:
    LogTable* table_;
    QTableView* view_;
    QString language_ = QStringLiteral("de");
    WindowSettings settings_;
    bool groupByBoxVisible_ = false;
};
