/*
 * Puts a table view into a widget and answers questions about the shown rows directly from the log
 * table. No rows are filtered or reordered here, so the shown rows are the table's rows one to one
 * and the filter text is empty. Settings are kept and handed back on request.
 */
#include "app/LogGrid.h"

#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "app/LogTable.h"

// Placeholder until the full grid lands: an empty view with the same interface.
LogGrid::LogGrid(LogTable* table, QWidget* parent)
    : QWidget(parent), table_(table), view_(new QTableView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

LogGrid::~LogGrid() = default;

void LogGrid::SetLanguage(const QString& language) {
    language_ = language;
}
void LogGrid::DetachTable() {}
void LogGrid::AttachTable() {
    Q_EMIT ShownRowsChanged();
}
void LogGrid::MakeFirstRowCurrent() {}
void LogGrid::ClearFilter() {}
QString LogGrid::FilterText() const {
    return {};
}

// Index i stands for table row i: three rows give 0, 1, 2.
std::vector<qsizetype> LogGrid::ShownRows() const {
    std::vector<qsizetype> rows(size_t(table_->RowCount()));
    for (qsizetype i = 0; i < table_->RowCount(); ++i) rows[size_t(i)] = i;
    return rows;
}

qsizetype LogGrid::ShownRowCount() const {
    return table_->RowCount();
}
void LogGrid::ApplySettings(const WindowSettings& settings) {
    settings_ = settings;
}
void LogGrid::StoreSettings(WindowSettings& settings) const {
    // Only these three fields are written; the caller's other values stay untouched.
    settings.Colums = settings_.Colums;
    settings.ColumsWidth = settings_.ColumsWidth;
    settings.RowColors = settings_.RowColors;
}
void LogGrid::PopulateViewMenu(QMenu*) {}
void LogGrid::PopulateMarkingMenu(QMenu*) {}
void LogGrid::SetGroupByBoxVisible(bool visible) {
    groupByBoxVisible_ = visible;
}
bool LogGrid::IsGroupByBoxVisible() const {
    return groupByBoxVisible_;
}
