/*
 * Shows the operating log in a table and runs its readout and its print dialog. The entry list
 * belongs to this window and is shared: the progress window fills it, the table model shows it and
 * the print dialog reads it. Both dialogs run modally, so a readout and a print run started here
 * do not overlap. Since the list changes outside the model, the model is reset after each change,
 * and the columns are fitted again once new values have arrived.
 */
#include "gui/module/TBetriebsprotokollForm.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "gui/grid/GridItemDelegate.h"
#include "gui/module/OperatingLogListModel.h"
#include "gui/module/TBetriebsprotokollDatenAuslesenProgressForm.h"
#include "gui/module/TBetriebsprotokollDruckenForm.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/DateEdit.h"
#include "gui/widgets/DateRange.h"
#include "gui/widgets/TranslationApplier.h"

TBetriebsprotokollForm::TBetriebsprotokollForm(Session& session, const QDate& von, const QDate& bis,
                                               QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TBetriebsprotokollForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    texts_.SetLanguage(session_.Language());

    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // The model works on the window's own entry list, so whoever changes entries_ must call
    // Reset() on it afterwards.
    model_ = new OperatingLogListModel(entries_, texts_, session_.Language(), this);
    list_ = named(new QTableView(this), "ListViewBetriebsprotokoll");
    list_->setTabKeyNavigation(false);  // Tab goes on to the next control
    list_->setModel(model_);
    list_->setShowGrid(true);
    list_->setSortingEnabled(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    GridItemDelegate::ApplyRowHeight(*list_);
    list_->horizontalHeader()->setSectionsClickable(false);
    // The event text in the last column takes the remaining width, which is why FitColumns()
    // passes no value for it.
    list_->horizontalHeader()->setStretchLastSection(true);

    dateEditVon_ = named(new DateEdit(this), "DateEditVon");
    dateEditBis_ = named(new DateEdit(this), "DateEditBis");
    for (DateEdit* edit : {dateEditVon_, dateEditBis_}) edit->SetLanguage(session_.Language());
    // The range the main window shows; today where it has none.
    const QDate today = QDate::currentDate();
    // Each end falls back on its own: with a valid start and no valid end, the range runs from
    // that start to today.
    dateEditVon_->SetDate(von.isValid() ? von : today);
    dateEditBis_->SetDate(bis.isValid() ? bis : today);
    auto* auslesen = named(new QPushButton(this), "BitBtnProAuslesen");
    auto* drucker = named(new QPushButton(this), "BitBtnDrucker");
    for (QPushButton* b : {auslesen, drucker}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* labelList = named(new QLabel(this), "LabelBetriebsprotokoll_");
    labelList->setBuddy(list_);
    layout->addWidget(labelList);
    layout->addWidget(list_, 1);
    auto* bottom = new QGridLayout();
    auto* labelVon = named(new QLabel(this), "LabelVon_1_");
    labelVon->setBuddy(dateEditVon_);
    bottom->addWidget(labelVon, 0, 0);
    bottom->addWidget(dateEditVon_, 0, 1);
    auto* labelBis = named(new QLabel(this), "LabelBis_1_");
    labelBis->setBuddy(dateEditBis_);
    bottom->addWidget(labelBis, 0, 2);
    bottom->addWidget(dateEditBis_, 0, 3);
    bottom->addWidget(auslesen, 0, 4);
    bottom->setColumnStretch(5, 1);
    bottom->addWidget(named(new QLabel(this), "LabelExportieren_"), 0, 6);
    bottom->addWidget(drucker, 0, 7);
    layout->addLayout(bottom);

    connect(auslesen, &QPushButton::clicked, this, &TBetriebsprotokollForm::BitBtnProAuslesenClick);
    connect(drucker, &QPushButton::clicked, this, &TBetriebsprotokollForm::BitBtnDruckerClick);
    TranslationApplier::Apply(this, texts_);
    FitColumns();
    resize(720, 520);
}

TBetriebsprotokollForm::~TBetriebsprotokollForm() = default;

// Reads the texts back through the model, so they are the ones the table displays, not the raw
// entry fields.
QStringList TBetriebsprotokollForm::RowTexts(int row) const {
    QStringList texts;
    for (int c = 0; c < 4; ++c) texts << model_->index(row, c).data().toString();
    return texts;
}

void TBetriebsprotokollForm::FitColumns() {
    // Until a readout fills the list, a date and a time hold their columns open.
    const QFontMetrics metrics(list_->font());
    // Width needed by one sample value in the list's font, with no caption counted in.
    auto valueWidth = [&metrics](const QString& sample) {
        return ColumnFit::Width(metrics, {}, 0, metrics, {sample});
    };
    // The three values belong to the first three of the four columns. The first gets 0, so no
    // sample holds it open. The date sample, 28 December 2000, has a two-digit day and month and a
    // four-digit year, so shorter dates fit as well.
    ColumnFit::FitColumns(list_, {0, valueWidth(Formats::FormatDate(QDate(2000, 12, 28))),
                                  valueWidth(QStringLiteral("00:00:00"))});
}

void TBetriebsprotokollForm::BitBtnProAuslesenClick() {
    // The check comes before the clearing, so a refused range leaves the entries of the last
    // readout in place.
    if (!DateRange::Check(this, texts_, QStringLiteral("strCaption_1"), dateEditVon_, dateEditBis_))
        return;
    // The list is emptied and the model told before the worker starts; otherwise the table would
    // still count rows that no longer exist while it repaints behind the progress window.
    entries_.clear();
    model_->Reset();
    ReadoutOptions options;
    options.Settings = session_.Settings();
    options.From = dateEditVon_->Date();
    options.To = dateEditBis_->Date();
    options.Language = session_.Language();
    {
        // The list is the worker's while it reads; it shows what was received at the end.
        TBetriebsprotokollDatenAuslesenProgressForm progress(options, entries_, details_, this);
        // Blocks until the progress window closes. The enclosing braces destroy that window before
        // the model looks at the list again.
        progress.exec();
    }
    model_->Reset();
    // Real values may be wider than the samples used so far, so the widths are worked out anew.
    FitColumns();
}

void TBetriebsprotokollForm::BitBtnDruckerClick() {
    // The dialog refers to entries_ rather than copying it; being modal, it keeps the readout
    // button out of reach while it uses the list.
    TBetriebsprotokollDruckenForm dialog(session_, entries_, details_, this);
    // Signal to signal: an export is passed on at once, while the print dialog is still open.
    connect(&dialog, &TBetriebsprotokollDruckenForm::Exported, this,
            &TBetriebsprotokollForm::Exported);
    dialog.exec();
}
