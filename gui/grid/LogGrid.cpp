/*
 * Joins one log model to two views of it, a flat table and a grouped tree, and swaps them as
 * grouping starts or ends. Requests to sort, group or filter go to the model; its ShownRowsChanged
 * then leads to OnShownRowsChanged, which picks the view, reopens groups and refreshes headers,
 * filter bar and group-by box before telling listeners. Both headers share one set of column
 * widths, kept in widths_, with fitted_ marking those still sized automatically. Open groups
 * outlast a model reset because their paths are saved before it and looked up again afterwards.
 * Menu entries and settings work through the same setters, so they stay in step with the grid.
 */
#include "gui/grid/LogGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/app/ProgramDir.h"
#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/view/ViewColumns.h"
#include "gui/grid/FlatView.h"
#include "gui/grid/GridFilterBar.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/GridGroupByBox.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/GridKeys.h"
#include "gui/grid/GroupView.h"
#include "gui/grid/LogGridModel.h"
#include "gui/grid/ShownColumns.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/KeepMenuOpen.h"
#include "gui/widgets/Mnemonics.h"

namespace {
// Folder holding the localizer file: the first data folder that has it.
QString LocalizerFolder(const QString& language) {
    // Without a match in the data folders the program's own folder is returned, so the localizer
    // is given a folder in either case.
    const QString path = FindDataFile(GridLocalizer::FileName(language));
    return path.isEmpty() ? ProgramDir() : QFileInfo(path).path();
}

// Compares texts with their runs of digits as numbers ("Zeitscheibe 2" < "Zeitscheibe 10"),
// the rest ignoring case.
int NaturalCompare(const QString& a, const QString& b) {
    // Walks both texts in step, one character or one whole run of digits at a time. For
    // "Zeitscheibe 2" and "Zeitscheibe 10" the shared start compares equal, then the runs "2" and
    // "10" meet: one digit against two, so the first text is smaller.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype si = i;
            const qsizetype sj = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            // Leading zeros aside, the longer run is the larger number.
            QStringView x = QStringView(a).mid(si, i - si);
            QStringView y = QStringView(b).mid(sj, j - sj);
            while (x.size() > 1 && x[0] == u'0') x = x.mid(1);
            while (y.size() > 1 && y[0] == u'0') y = y.mid(1);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            // Both runs now have the same length, so comparing them as text gives the same order
            // as comparing the numbers, with no conversion that a long run could overflow.
            if (const int c = x.compare(y); c != 0) return c;
            continue;
        }
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0) return c;
        ++i;
        ++j;
    }
    // One text ended while all before it was equal: the shorter one comes first, so "Zeit" stands
    // before "Zeit 1".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Texts equal so far may still differ in case or leading zeros, as "a07" and "a7" do. The
    // plain comparison settles these, so the result is 0 only for identical texts and the order
    // does not depend on the input.
    return QString::compare(a, b);
}

}  // namespace

// Members are initialised in the order of their declaration, and each header takes its view as
// parent, so the views must stay declared before the headers.
LogGrid::LogGrid(LogTable* table, QWidget* parent)
    : QWidget(parent),
      table_(table),
      model_(new LogGridModel(table, this)),
      flat_(new FlatView(this)),
      grouped_(new GroupView(this)),
      flatHeader_(new GridHeaderView(flat_)),
      groupedHeader_(new GridHeaderView(grouped_)),
      groupByBox_(new GridGroupByBox(this)),
      filterBar_(new GridFilterBar(this)) {
    flat_->setHorizontalHeader(flatHeader_);
    grouped_->setHeader(groupedHeader_);
    // Both views follow the model; the hidden one does no work on its changes (a tree view lays
    // its rows out only when it is shown).
    flat_->setModel(model_);
    grouped_->setModel(model_);
    // The explicit hide is also the state that View(), Header() and ShowFittingView() read: the
    // grid counts as ungrouped for as long as this view is hidden.
    grouped_->hide();
    fitted_.fill(true);
    // Measuring needs the fonts of flat_ and flatHeader_. The widths must be in place before the
    // loop below resizes the headers; sectionResized is not connected yet, so those resizes leave
    // fitted_ true.
    for (int n = 0; n < GridColumnCount; ++n) widths_[size_t(n)] = FittedWidth(n);
    for (GridHeaderView* header : Headers()) {
        // A header shows a filter as active only while it is in force (not switched off).
        header->SetFilteredTest([this](int column) {
            return model_->IsFilterEnabled() && model_->IsColumnFiltered(column);
        });
        // A model column from GridColumnCount on has no entry in widths_. It is hidden here, and
        // SetColumnVisible ignores its number.
        for (int n = 0; n < ViewColumns::Count; ++n) {
            if (n < GridColumnCount) header->resizeSection(n, widths_[size_t(n)]);
            header->setSectionHidden(n, true);  // nothing shown until a column entry is ticked
        }
    }
    groupByBox_->setVisible(false);
    filterBar_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupByBox_);
    // Both views get the same stretch; a hidden widget takes no room in a layout, so the one on
    // screen fills the space between box and bar.
    layout->addWidget(flat_, 1);
    layout->addWidget(grouped_, 1);
    layout->addWidget(filterBar_);

    // A tree view forgets its open branches on a reset. They have to be read before it, while the
    // old rows and groups can still be walked; OnShownRowsChanged opens them again.
    connect(model_, &LogGridModel::modelAboutToBeReset, this, &LogGrid::SaveExpanded);
    // As after a reset: no current row, nothing selected, the scroll position kept.
    connect(model_, &LogGridModel::RowsAboutToBeReordered, this, [this] {
        // Resetting a selection model emits no signals, so nothing reacts to a current row that is
        // about to move.
        flat_->selectionModel()->reset();
        grouped_->selectionModel()->reset();
    });
    connect(model_, &LogGridModel::ShownRowsChanged, this, &LogGrid::OnShownRowsChanged);
    for (GridHeaderView* header : Headers()) {
        connect(header, &GridHeaderView::SortClicked, this, &LogGrid::OnSortClicked);
        connect(header, &GridHeaderView::FilterButtonClicked, this,
                [this](int column) { ShowFilterPopup(column); });
        connect(header, &GridHeaderView::UngroupDropped, this, &LogGrid::UngroupColumn);
        connect(header, &GridHeaderView::ContextMenuRequested, this, &LogGrid::OnHeaderMenu);
        connect(header, &QHeaderView::sectionResized, this, [this, header](int n, int, int size) {
            // Hiding a section reports size 0. That must not replace the remembered width, which
            // is needed when the column is shown again.
            if (n >= GridColumnCount || size <= 0 || header->isSectionHidden(n)) return;
            // Our own resizes set widths_ first; any other one is the user's choice.
            if (size != widths_[size_t(n)]) fitted_[size_t(n)] = false;
            // Stored before the other header is resized, so that its own signal finds an equal
            // size and changes nothing. Dragging a column from 90 to 120 in one header clears
            // fitted_, stores 120 and resizes the other header; the second signal brings 120
            // again, both headers match and the exchange ends.
            widths_[size_t(n)] = size;
            ResizeSection(n, size);  // the other view's header keeps in step
        });
    }
    auto* keys = new GridKeys({[this](int column) { ShowFilterPopup(column); },
                               [this](int column, const QPoint& at) { OnHeaderMenu(column, at); }},
                              this);
    keys->Watch(flat_, flatHeader_);
    keys->Watch(grouped_, groupedHeader_);
    connect(groupByBox_, &GridGroupByBox::GroupRequested, this, &LogGrid::GroupByColumn);
    connect(groupByBox_, &GridGroupByBox::UngroupRequested, this, &LogGrid::UngroupColumn);
    connect(filterBar_, &GridFilterBar::ClearClicked, this, &LogGrid::ClearFilter);
    connect(filterBar_, &GridFilterBar::EnabledToggled, model_, &LogGridModel::SetFilterEnabled);
    // Comes last because it fills texts into the views, the box and the bar, which all have to
    // exist by then.
    SetLanguage(language_);
}

LogGrid::~LogGrid() = default;

void LogGrid::SetLanguage(const QString& language) {
    language_ = language;
    // The localizer goes first, since the blanks text and the hints below are read from it. The
    // model follows before the filter bar and group-by box are refreshed, as both show texts taken
    // from the model.
    localizer_.SetLanguage(language, LocalizerFolder(language));
    model_->SetBlanksText(localizer_.Get(GridLocalizer::FilterBlanks));
    model_->SetLanguage(language);
    UpdateTexts();
    UpdateFilterBar();
    UpdateGroupByBox();
    flat_->viewport()->update();
    grouped_->viewport()->update();
}

void LogGrid::UpdateTexts() {
    TranslationTable texts(QStringLiteral("LogGrid"));
    texts.SetLanguage(language_);
    const QString hint = texts.Lookup(QStringLiteral("strHinweisKeineSpalten"));
    flat_->SetEmptyHint(hint);
    grouped_->SetEmptyHint(hint);
    groupByBox_->SetHint(localizer_.Get(GridLocalizer::GroupByBoxHint));
    // Screen readers: the grid's name and the keys that stand in for its header buttons.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(flat_), static_cast<QAbstractItemView*>(grouped_)}) {
        view->setAccessibleName(texts.Lookup(QStringLiteral("strRasterName")));
        view->setAccessibleDescription(texts.Lookup(QStringLiteral("strRasterTasten")));
    }
    groupByBox_->setAccessibleName(texts.Lookup(QStringLiteral("strGruppierungName")));
    groupByBox_->setAccessibleDescription(localizer_.Get(GridLocalizer::GroupByBoxHint));
    filterBar_->SetTexts(localizer_.Get(GridLocalizer::FilterBarClear),
                         localizer_.Get(GridLocalizer::FilterBarEnable),
                         texts.Lookup(QStringLiteral("strFilterKopieren")));
    for (int n = 0; n < GridColumnCount; ++n) {
        // The entries are null until PopulateViewMenu has run. This method is called again at its
        // end, so the captions are set then.
        if (!viewActions_[size_t(n)]) continue;
        viewActions_[size_t(n)]->setText(
            texts.Text(TranslationTable::Section::Caption,
                       QStringLiteral("MenuAnsicht_") + ViewColumns::Name(n)));
    }
    // The markings' captions are the events' names: their mnemonics are given here, in menu order.
    QList<QAction*> markings;
    QStringList captions;
    for (int index : RowMarkingMenuOrder()) {
        if (QAction* action = markingActions_[size_t(index)]) {
            markings << action;
            captions << model_->Markings().Caption(index);
        }
    }
    const QStringList marked = Mnemonics::Assign(captions);
    // Captions are matched to actions by position: both lists are filled together, and Assign has
    // to return one text per caption in the same order.
    for (qsizetype i = 0; i < markings.size(); ++i) markings[i]->setText(marked[i]);
}

// ---- table ----------------------------------------------------------------------------------

void LogGrid::DetachTable() {
    model_->Detach();
}

void LogGrid::AttachTable() {
    model_->Attach();
    MakeFirstRowCurrent();
}

void LogGrid::MakeFirstRowCurrent() {
    // With no rows there is no index to make current, and the views are left as they are.
    if (model_->ShownRows().empty()) return;
    // In a shown column: a view does not scroll to a cell of a hidden one.
    const QModelIndex first =
        model_->IndexOfShownRow(0, std::max(0, ShownColumns::First(Header())));
    // Opens each group above the row, from the innermost outwards, because a row inside a closed
    // group has no place to scroll to. Without grouping the row has no parent and the loop does
    // not run.
    for (QModelIndex p = first.parent(); p.isValid(); p = p.parent()) grouped_->expand(p);
    View()->setCurrentIndex(first);
    View()->scrollTo(first);
}

void LogGrid::ClearFilter() {
    model_->ClearFilter();
}

QString LogGrid::FilterText() const {
    return model_->FilterText();
}

std::vector<qsizetype> LogGrid::ShownRows() const {
    // Returns a copy, so a caller can keep working through its list while the model sorts or
    // filters anew.
    const auto& rows = model_->ShownRows();
    return std::vector<qsizetype>(rows.begin(), rows.end());
}

qsizetype LogGrid::ShownRowCount() const {
    return qsizetype(model_->ShownRows().size());
}

QAbstractItemView* LogGrid::View() const {
    // isHidden() tells whether the view itself was hidden. isVisible() would also be false while
    // the window is not on screen yet and would give the wrong answer then.
    return grouped_->isHidden() ? static_cast<QAbstractItemView*>(flat_) : grouped_;
}

GridHeaderView* LogGrid::Header() const {
    return grouped_->isHidden() ? flatHeader_ : groupedHeader_;
}

bool LogGrid::AnyColumnShown() const {
    // Asking one header is enough, since SetColumnVisible hides and shows a column in both.
    return ShownColumns::Any(flatHeader_);
}

void LogGrid::ShowFittingView() {
    const bool grouped = !model_->GroupColumns().empty();
    grouped_->setRootIsDecorated(grouped);
    // The right view is already showing. Most changes, such as a new sort order, end here and
    // leave scroll position and focus alone.
    if (grouped == !grouped_->isHidden()) return;
    QAbstractItemView* shown = grouped ? static_cast<QAbstractItemView*>(grouped_) : flat_;
    QAbstractItemView* hidden = grouped ? static_cast<QAbstractItemView*>(flat_) : grouped_;
    // Focus and offset are read before the swap, because a widget loses the focus when it is
    // hidden.
    const bool focus = hidden->hasFocus();
    const int offset = hidden->horizontalScrollBar()->value();
    shown->show();
    hidden->hide();
    // A scroll bar limits a value to its current range, so the offset is handed over only after
    // the view has been shown.
    shown->horizontalScrollBar()->setValue(offset);
    if (focus) shown->setFocus();
}

void LogGrid::OnShownRowsChanged() {
    // The view is chosen first so that the later steps, and whoever receives the signal at the
    // end, find View() and Header() already matching the grouping.
    ShowFittingView();
    RestoreExpanded();
    for (GridHeaderView* header : Headers())
        header->SetSortShown(model_->SortColumn(), model_->SortOrder());
    UpdateFilterBar();
    UpdateGroupByBox();
    Q_EMIT ShownRowsChanged();
}

void LogGrid::UpdateFilterBar() {
    const bool any = model_->HasFilter();
    filterBar_->setVisible(any);
    if (!any) return;
    // Switched off, the bar still shows which filter would apply.
    filterBar_->SetFilter(model_->FilterExpression(), model_->IsFilterEnabled());
}

void LogGrid::UpdateGroupByBox() {
    QStringList captions;
    for (int column : model_->GroupColumns()) captions << model_->Caption(column).trimmed();
    groupByBox_->SetGroups(model_->GroupColumns(), captions);
}

// ---- settings -------------------------------------------------------------------------------

void LogGrid::ApplySettings(const WindowSettings& settings) {
    const int defaultWidth = WindowSettings::MakeWidths()[0];
    for (int n = 0; n < GridColumnCount; ++n) {
        const int stored = settings.ColumsWidth[size_t(n)];
        // A stored width that is missing (0 or less) or equal to the default counts as never
        // chosen. With a default of 80, a stored 80 becomes the fitted width, while a stored 120
        // is kept as it is.
        fitted_[size_t(n)] = stored <= 0 || stored == defaultWidth;
        widths_[size_t(n)] = fitted_[size_t(n)] ? FittedWidth(n) : stored;
        SetColumnVisible(n, settings.Colums[size_t(n)]);
        // SetColumnVisible resizes only when the visibility changes, so a column that was already
        // shown gets its new width here.
        ResizeSection(n, widths_[size_t(n)]);
    }
    const auto& all = RowMarkingsInTestOrder();
    for (int i = 0; i < RowMarkingCount; ++i) {
        // Markings are looked up by key, not by position. One that the settings do not mention is
        // switched off.
        auto it = settings.RowColors.find(QString::fromUtf8(all[size_t(i)].key));
        SetMarkingEnabled(i, it != settings.RowColors.end() && it->second);
    }
    SetGroupByBoxVisible(settings.ErweiteterFilter);
}

void LogGrid::StoreSettings(WindowSettings& settings) const {
    for (int n = 0; n < GridColumnCount; ++n) {
        settings.Colums[size_t(n)] = IsColumnVisible(n);
        settings.ColumsWidth[size_t(n)] = ColumnWidth(n);
    }
    // Every marking is written, those switched off too, so reading the settings back does not
    // depend on what the map held before.
    const auto& all = RowMarkingsInTestOrder();
    for (int i = 0; i < RowMarkingCount; ++i)
        settings.RowColors[QString::fromUtf8(all[size_t(i)].key)] = IsMarkingEnabled(i);
    settings.ErweiteterFilter = groupByBoxVisible_;
}

void LogGrid::SetColumnVisible(int n, bool visible) {
    if (n < 0 || n >= GridColumnCount) return;
    if (visible != IsColumnVisible(n)) {
        // Showing a section makes it report its earlier size, and the sectionResized handler
        // writes that into widths_. If the width was set to 120 while the column was hidden and
        // the header remembers 90, widths_ would end at 90; the saved 120 is put back and applied.
        const int width = widths_[size_t(n)];  // showing restores the old size first
        for (GridHeaderView* header : Headers()) header->setSectionHidden(n, !visible);
        widths_[size_t(n)] = width;
        if (visible) ResizeSection(n, width);
        flat_->viewport()->update();
        grouped_->viewport()->update();
    }
    if (QAction* action = viewActions_[size_t(n)]) {
        // The entry's toggled signal calls this method, so it is silenced while the tick is
        // brought into line.
        const QSignalBlocker block(action);
        action->setChecked(visible);
    }
}

bool LogGrid::IsColumnVisible(int n) const {
    return n >= 0 && n < GridColumnCount && !flatHeader_->isSectionHidden(n);
}

void LogGrid::ResizeSection(int n, int width) {
    // Resizing only where the size differs keeps the two headers from answering each other's
    // signals without end.
    for (GridHeaderView* header : Headers())
        if (header->sectionSize(n) != width) header->resizeSection(n, width);
}

void LogGrid::SetColumnWidth(int n, int width) {
    if (n < 0 || n >= GridColumnCount || width <= 0) return;
    // A width set from outside counts as chosen: RefitColumns leaves it alone from now on. For a
    // hidden column it is only noted, and SetColumnVisible applies it later.
    fitted_[size_t(n)] = false;
    widths_[size_t(n)] = width;
    if (IsColumnVisible(n)) ResizeSection(n, width);
}

int LogGrid::ColumnWidth(int n) const {
    // Read from widths_ and not from a header, so a hidden column reports the width it will have
    // when shown, not 0. The number must be a valid column, as the array is indexed directly.
    return widths_[size_t(n)];
}

int LogGrid::FittedWidth(int n) const {
    // A typical wide value of each column as the grid writes it.
    static const char* const samples[GridColumnCount] = {
        "000000",    "00.00.0000",    "00:00:00", "00",       "00",         "00:00:00",
        "000:00:00", "00,0 mm/h",     "100 %",    "00,0 m/s", "00,0 U/min", "000\u00b0",
        "0000 KW",   "-00,0 \u00b0C", "00",       "Stop WEA"};
    // Captions of all languages are measured together, which is why SetLanguage does not have to
    // fit the columns again. The samples above are picked by column number and must keep that
    // order.
    QStringList captions;
    for (const QString& language : TranslationTable::LanguageCodes())
        captions << ViewColumns::Caption(n, language).trimmed();
    return ColumnFit::Width(QFontMetrics(flatHeader_->font()), captions,
                            flatHeader_->CaptionReserve(), QFontMetrics(flat_->font()),
                            {QString::fromUtf8(samples[size_t(n)])});
}

void LogGrid::RefitColumns() {
    for (int n = 0; n < GridColumnCount; ++n) {
        if (!fitted_[size_t(n)]) continue;
        // Hidden columns get the new width as well, to be used when they are shown. It is stored
        // before the resize, so the sectionResized handler sees an equal size and does not take it
        // for the user's choice.
        widths_[size_t(n)] = FittedWidth(n);
        if (IsColumnVisible(n)) ResizeSection(n, widths_[size_t(n)]);
    }
}

void LogGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) RefitColumns();
}

void LogGrid::SetMarkingEnabled(int index, bool on) {
    if (index < 0 || index >= RowMarkingCount) return;
    model_->Markings().SetEnabled(index, on);
    // The model is told after the switch, so whatever reads the markings in response finds the new
    // state. Only the view on screen is repainted here; the other one paints when it is next
    // shown.
    model_->MarkingsChanged();
    View()->viewport()->update();
    if (QAction* action = markingActions_[size_t(index)]) {
        const QSignalBlocker block(action);
        action->setChecked(on);
    }
}

bool LogGrid::IsMarkingEnabled(int index) const {
    return model_->Markings().IsEnabled(index);
}

// ---- menus ----------------------------------------------------------------------------------

void LogGrid::PopulateViewMenu(QMenu* menu) {
    KeepMenuOpen::Install(menu);
    for (int n = 0; n < GridColumnCount; ++n) {
        auto* action = menu->addAction(QString());
        action->setCheckable(true);
        // Ticked before toggled is connected, so building the menu does not call SetColumnVisible.
        action->setChecked(IsColumnVisible(n));
        action->setObjectName(QStringLiteral("MenuAnsicht_") + ViewColumns::Name(n));
        connect(action, &QAction::toggled, this, [this, n](bool on) { SetColumnVisible(n, on); });
        // The menu owns the action and this is a plain pointer to it, so the menu has to live for
        // as long as the grid updates its entries.
        viewActions_[size_t(n)] = action;
    }
    UpdateTexts();
}

void LogGrid::PopulateMarkingMenu(QMenu* menu) {
    KeepMenuOpen::Install(menu);
    // The loop runs in menu order, but each value is an index in test order. Key, state and slot
    // in markingActions_ all use that index, so rearranging the menu does not change which marking
    // an entry switches.
    for (int index : RowMarkingMenuOrder()) {
        auto* action = menu->addAction(QString());
        action->setCheckable(true);
        action->setChecked(IsMarkingEnabled(index));
        action->setObjectName(QString::fromUtf8(RowMarkingsInTestOrder()[size_t(index)].key));
        connect(action, &QAction::toggled, this,
                [this, index](bool on) { SetMarkingEnabled(index, on); });
        markingActions_[size_t(index)] = action;
    }
    UpdateTexts();
}

void LogGrid::SetGroupByBoxVisible(bool visible) {
    // Kept apart from the widget's own state, which also reads as not visible while the window is
    // closed; StoreSettings would then save the wrong value.
    groupByBoxVisible_ = visible;
    groupByBox_->setVisible(visible);
}

bool LogGrid::IsGroupByBoxVisible() const {
    return groupByBoxVisible_;
}

// ---- sort, group, filter --------------------------------------------------------------------

void LogGrid::SortByColumn(int column, Qt::SortOrder order) {
    model_->Sort(column, order);
}

void LogGrid::OnSortClicked(int column) {
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        // Column -1 stands for no sorting; the "clear sorting" entry of the header menu uses the
        // same value.
        model_->Sort(-1, Qt::AscendingOrder);
        return;
    }
    // A newly clicked column starts ascending, and further clicks alternate. If column 3 is sorted
    // ascending, clicking it gives descending, clicking again gives ascending, and clicking column
    // 5 gives column 5 ascending.
    const bool ascending =
        model_->SortColumn() != column || model_->SortOrder() == Qt::DescendingOrder;
    model_->Sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void LogGrid::GroupByColumn(int column, int level) {
    model_->GroupBy(column, level);
}

void LogGrid::UngroupColumn(int column) {
    model_->Ungroup(column);
}

void LogGrid::ClearGrouping() {
    model_->ClearGrouping();
}

void LogGrid::ExpandAllGroups() {
    grouped_->expandAll();
}

void LogGrid::CollapseAllGroups() {
    grouped_->collapseAll();
    // RestoreExpanded opens whatever this list holds, so it is emptied too; otherwise the next
    // change of the shown rows could reopen groups that were just closed.
    expandedGroups_.clear();
}

void LogGrid::SaveExpanded() {
    // An empty (e.g. detached) model has nothing open: keep what was open before it.
    if (model_->rowCount() == 0) return;
    expandedGroups_.clear();
    // The list is already cleared at this point, so rows shown without grouping leave no old paths
    // behind.
    if (model_->GroupColumns().empty()) return;
    // Walks the open groups with a stack instead of recursion. Data rows and closed groups are
    // dropped when taken off it, so an open group inside a closed one is not remembered. With A
    // open, A1 open inside it and B closed, the result is A, then A1.
    std::vector<QModelIndex> pending;
    for (int row = 0; row < model_->rowCount(); ++row) pending.push_back(model_->index(row, 0));
    while (!pending.empty()) {
        QModelIndex index = pending.back();
        pending.pop_back();
        if (!model_->IsGroupIndex(index) || !grouped_->isExpanded(index)) continue;
        // The path of group values is stored because a model index is no longer valid after the
        // reset.
        expandedGroups_.push_back(model_->GroupPath(index));
        for (int row = 0; row < model_->rowCount(index); ++row)
            pending.push_back(model_->index(row, 0, index));
    }
}

void LogGrid::RestoreExpanded() {
    for (const auto& path : expandedGroups_) {
        const QModelIndex index = model_->GroupIndexOfPath(path);
        // A group that has vanished, for instance because a filter removed its rows, gives an
        // invalid index and is skipped.
        if (index.isValid()) grouped_->expand(index);
    }
}

GridFilterPopup* LogGrid::ShowFilterPopup(int column) {
    // Callers must expect a null result: no popup opens for a column out of range or while the
    // model is detached from the table.
    if (column < 0 || column >= ViewColumns::Count || model_->IsDetached()) return nullptr;
    TranslationTable texts(QStringLiteral("LogGrid"));
    texts.SetLanguage(language_);
    GridFilterPopup::Texts popupTexts{localizer_.Get(GridLocalizer::FilterAll),
                                      localizer_.Get(GridLocalizer::FilterOk),
                                      localizer_.Get(GridLocalizer::FilterCancel),
                                      texts.Lookup(QStringLiteral("strFilterSuchen"))};
    // Event texts are listed without their two leading blanks; the filter keeps its keys, so
    // its text form is unchanged.
    auto textOf = [this, column](qint64 key) {
        // The popup stays open after this function has returned, so the lambda holds the column by
        // value.
        QString text = model_->ValueText(column, key);
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == u' ') ++blanks;
        return blanks > 0 ? text.mid(blanks) : text;
    };
    std::vector<qint64> keys = model_->FilterValues(column);
    if (ViewColumns::IsPooledText(column)) {
        // Texts in natural order: "Zeitscheibe 2" before "Zeitscheibe 10"; Null stays first.
        const auto first = std::find_if(keys.begin(), keys.end(),
                                        [](qint64 key) { return key != ViewColumns::NullKey; });
        // Each text is fetched once and sorted along with its key, instead of being built anew for
        // every comparison. The stable sort keeps the model's order for keys whose texts are the
        // same once the blanks are gone.
        std::vector<std::pair<QString, qint64>> named;
        for (auto it = first; it != keys.end(); ++it) named.emplace_back(textOf(*it), *it);
        std::stable_sort(named.begin(), named.end(), [&](const auto& a, const auto& b) {
            return NaturalCompare(a.first, b.first) < 0;
        });
        // Exactly as many keys are written back as were taken out, so the leading Null key stays
        // in place and the list keeps its length.
        auto out = first;
        for (const auto& entry : named) *out++ = entry.second;
    }
    // The popup is a child of the grid, so the returned pointer is for use only and must not be
    // deleted along with a caller's own objects. The keys are moved into it and not used here
    // afterwards.
    auto* popup = new GridFilterPopup(column, std::move(keys), model_->ColumnFilterKeys(column),
                                      textOf, popupTexts, this);
    connect(popup, &GridFilterPopup::Accepted, model_, &LogGridModel::SetColumnFilter);
    const GridHeaderView* header = Header();
    // The section's position already takes sideways scrolling into account and is relative to the
    // header's viewport, which is therefore the widget that maps it to the screen.
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                        header->height());
    popup->Place(QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size()));
    popup->show();
    popup->setFocus();
    return popup;
}

void LogGrid::OnHeaderMenu(int column, const QPoint& globalPos) {
    QMenu menu(this);
    // A negative column means the menu was opened away from any column: only the entries that
    // concern the whole grid are offered then.
    if (column >= 0) {
        menu.addAction(localizer_.Get(GridLocalizer::SortAscending), this,
                       [this, column] { SortByColumn(column, Qt::AscendingOrder); });
        menu.addAction(localizer_.Get(GridLocalizer::SortDescending), this,
                       [this, column] { SortByColumn(column, Qt::DescendingOrder); });
    }
    QAction* clearSort = menu.addAction(localizer_.Get(GridLocalizer::ClearSorting), this,
                                        [this] { SortByColumn(-1, Qt::AscendingOrder); });
    // The model reports a negative sort column while nothing is sorted, which leaves this entry
    // greyed out.
    clearSort->setEnabled(model_->SortColumn() >= 0);
    menu.addSeparator();
    if (column >= 0) {
        const auto& groups = model_->GroupColumns();
        const bool grouped = std::find(groups.begin(), groups.end(), column) != groups.end();
        if (grouped)
            menu.addAction(localizer_.Get(GridLocalizer::RemoveFromGrouping), this,
                           [this, column] { UngroupColumn(column); });
        else
            menu.addAction(localizer_.Get(GridLocalizer::GroupByThisColumn), this,
                           [this, column] { GroupByColumn(column); });
        menu.addAction(localizer_.Get(GridLocalizer::ShowFilter), this,
                       [this, column] { ShowFilterPopup(column); });
    }
    if (!model_->GroupColumns().empty()) {
        menu.addAction(localizer_.Get(GridLocalizer::ClearGrouping), this, &LogGrid::ClearGrouping);
        menu.addAction(localizer_.Get(GridLocalizer::FullExpand), this, &LogGrid::ExpandAllGroups);
        menu.addAction(localizer_.Get(GridLocalizer::FullCollapse), this,
                       &LogGrid::CollapseAllGroups);
    }
    // Blocks until the menu closes, and the chosen entry's handler runs during the call. The menu
    // can therefore live on the stack, and the column number captured by the handlers is still the
    // one clicked.
    menu.exec(globalPos);
}
