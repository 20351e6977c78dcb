/*
 * Builds the dialog around a result table and a chooser, and runs the calculation of a derived
 * class through job_. The derived constructor passes its work to Start; progress reports move the
 * bar, and the end of the job leads to ShowResult, where the derived class adds its rows with
 * AddResultRow and finishes with Done. Row n of the list and entry n of the chooser stand for the
 * same result, and the path from a click to ShowEventList rests on that.
 */
#include "gui/statistics/StatisticsFormBase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/Session.h"
#include "core/module/LogFileName.h"
#include "core/statistics/StatisticsPeriod.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/TranslationApplier.h"

// Does not start the job itself: ShowResult is pure virtual and the derived members do not exist
// yet. The parameter rows has been moved from, so the body reads rows_.
StatisticsFormBase::StatisticsFormBase(Session& session, std::vector<qsizetype> rows,
                                       const Names& names, QWidget* parent)
    : QDialog(parent),
      session_(session),
      rows_(std::move(rows)),
      names_(names),
      texts_(QString::fromLatin1(names.window)) {
    // Has to come before the first lookup, since the captions and the tab title are fetched
    // further down.
    texts_.SetLanguage(session.Language());
    setObjectName(QString::fromLatin1(names.window));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(860, 560);

    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QString::fromLatin1(names.heading));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    layout->addWidget(heading_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl"));
    list_ = new QTableWidget(0, int(names.columns.size()), tabs_);
    list_->setTabKeyNavigation(false);  // Tab goes on to the next control
    list_->setObjectName(QString::fromLatin1(names.list));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting by the user would break the match between row number and chooser index, so it is off
    // and the header takes no clicks.
    list_->setSortingEnabled(false);
    list_->setShowGrid(true);
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    QStringList captions;
    // The key joins the list name and the column index: column 1 of ListViewSchattenwurf reads
    // "ListViewSchattenwurf.1.Caption".
    for (size_t i = 0; i < names.columns.size(); ++i)
        captions << texts_.Text(
            TranslationTable::Section::Collection,
            QStringLiteral("%1.%2.Caption").arg(QString::fromLatin1(names.list)).arg(i));
    list_->setHorizontalHeaderLabels(captions);
    // The header items exist only once the labels have been set; before that horizontalHeaderItem
    // returns null.
    for (int i = 0; i < list_->columnCount(); ++i)
        list_->horizontalHeaderItem(i)->setTextAlignment(
            int(names.columns[size_t(i)] | Qt::AlignVCenter));
    ColumnFit::FitColumns(list_);
    tabs_->addTab(list_, texts_.Lookup(QStringLiteral("strTabErgebnis")));
    layout->addWidget(tabs_, 1);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    layout->addWidget(bar_);

    skipped_ = new QLabel(this);
    skipped_->setObjectName(QStringLiteral("LabelUebersprungen"));
    skipped_->setWordWrap(true);
    skipped_->setVisible(false);
    layout->addWidget(skipped_);

    auto* bottom = new QHBoxLayout;
    auto* listLabel = new QLabel(this);
    listLabel->setObjectName(QStringLiteral("LabelEreignisliste_"));
    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QString::fromLatin1(names.chooser));
    chooser_->setEditable(false);
    chooser_->setMinimumWidth(110);
    listLabel->setBuddy(chooser_);
    anzeigen_ = new QPushButton(this);
    anzeigen_->setObjectName(QStringLiteral("ButtonAnzeigen"));
    anzeigen_->setEnabled(false);
    schliessen_ = new QPushButton(this);
    schliessen_->setObjectName(QStringLiteral("BitBtnSchliessen"));
    bottom->addWidget(listLabel);
    bottom->addWidget(chooser_);
    bottom->addWidget(anzeigen_);
    bottom->addStretch();
    bottom->addWidget(schliessen_);
    layout->addLayout(bottom);
    // Comes after the children have their object names and before the period is appended to the
    // heading text.
    TranslationApplier::Apply(this, texts_);

    connect(list_, &QTableWidget::itemSelectionChanged, this, &StatisticsFormBase::ListClick);
    // ButtonAnzeigenClick opens the chooser's entry, not the clicked row, so ListClick brings the
    // chooser into line first.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] {
        ListClick();
        ButtonAnzeigenClick();
    });
    connect(anzeigen_, &QPushButton::clicked, this, &StatisticsFormBase::ButtonAnzeigenClick);
    connect(schliessen_, &QPushButton::clicked, this, &StatisticsFormBase::BitBtnSchliessenClick);
    // QProgressBar works with int while the counts are 64 bits wide. With 2,500,000 rows announced
    // the scale is 3 and the maximum 833,333; up to 1,000,000 rows the scale stays 1.
    connect(&job_, &Job::ProgressReported, this, [this](const Progress& p) {
        // The bar counts in at most a million steps, whatever the number of rows.
        const qint64 scale = p.announced > 1000000 ? p.announced / 1000000 + 1 : 1;
        bar_->setMaximum(int(p.announced / scale));
        // Capped because QProgressBar ignores a value above its maximum.
        bar_->setValue(int(qMin(p.rowsDone, p.announced) / scale));
    });
    connect(&job_, &Job::Finished, this, [this] {
        // A stopped job may have left a partial result, so it is not shown. Calculated is still
        // emitted, with finished_ already set for its receivers.
        if (!job_.Stop().IsRequested()) ShowResult();
        finished_ = true;
        Q_EMIT Calculated();
    });
    // A short pause lets the window appear before the work begins.
    job_.SetDelay(100);

    // The period of the shown rows is known at once.
    const QString period = StatisticsPeriod::Text(session.MemData(), rows_);
    if (!period.isEmpty())
        heading_->setText(heading_->text() + QStringLiteral("  (") + period + u')');
    bar_->setMaximum(100);
    bar_->setVisible(true);
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

// The derived members are already gone here, which is why the derived destructors stop the job
// themselves beforehand.
StatisticsFormBase::~StatisticsFormBase() {
    StopWorker();
}

// The work is moved into the closure because it runs after this call has returned. The inner
// function passes each progress report on to job_.
void StatisticsFormBase::Start(std::function<void(const StatisticsProgress::Callback&)> job) {
    job_.Start(
        [this, job = std::move(job)] { job([this](const Progress& p) { job_.Report(p); }); });
}

// Cells beyond the last column are dropped, and missing ones leave their columns without an item.
// The chooser entry is the translated word followed by the number, not by the row index.
void StatisticsFormBase::AddResultRow(int number, const QStringList& cells) {
    const int row = list_->rowCount();
    list_->insertRow(row);
    for (int i = 0; i < cells.size() && i < list_->columnCount(); ++i) {
        auto* item = new QTableWidgetItem(cells[i]);
        item->setTextAlignment(int(names_.columns[size_t(i)] | Qt::AlignVCenter));
        list_->setItem(row, i, item);
    }
    chooser_->addItem(texts_.Lookup(QString::fromLatin1(names_.chooserWordKey)) + u' ' +
                      QString::number(number));
}

void StatisticsFormBase::ShowSkipped(qint64 count) {
    skipped_->setVisible(count > 0);
    if (count > 0) skipped_->setText(texts_.Lookup(QStringLiteral("strUebersprungen")).arg(count));
}

void StatisticsFormBase::Done() {
    ColumnFit::FitColumns(list_);
    bar_->setValue(bar_->maximum());
    // The full bar stays visible for half a second. With this as context the timer does nothing if
    // the window is destroyed earlier.
    QTimer::singleShot(500, this, [this] { bar_->setVisible(false); });
    // Without results the button stays disabled and the chooser keeps index -1.
    if (chooser_->count() > 0) {
        chooser_->setCurrentIndex(0);
        anzeigen_->setEnabled(true);
    }
}

// Changing the chooser also switches the chart page, which the derived classes connect to it. A
// cleared selection leaves the chooser as it is.
void StatisticsFormBase::ListClick() {
    const QList<QTableWidgetSelectionRange> ranges = list_->selectedRanges();
    if (ranges.isEmpty()) return;
    const int row = ranges.first().topRow();
    if (row >= 0 && row < chooser_->count()) chooser_->setCurrentIndex(row);
}

// A double click gets here without the button, so its enabled state is checked again.
void StatisticsFormBase::ButtonAnzeigenClick() {
    if (!anzeigen_->isEnabled() || chooser_->currentIndex() < 0) return;
    ShowEventList(chooser_->currentIndex());
}

void StatisticsFormBase::StopWorker() {
    job_.StopAndWait();
}

void StatisticsFormBase::BitBtnSchliessenClick() {
    close();
}

void StatisticsFormBase::closeEvent(QCloseEvent* event) {
    StopWorker();
    QDialog::closeEvent(event);
}

// Escape calls reject without going through closeEvent, so the worker has to be stopped here as
// well.
void StatisticsFormBase::reject() {
    StopWorker();
    QDialog::reject();
}

QString StatisticsFormBase::FileName() const {
    return LogFileName::ForRows(session_.Identity(), session_.MemData(), &rows_);
}
