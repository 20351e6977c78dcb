/*
 * Shows the archive's modules and runs the dialog's three kinds of work: listing, adding files and
 * loading a module. Each starts in StartStep(), which hands a function to job_; that function
 * opens its own Archive and leaves its results in members. When the job reports its end,
 * StepFinished() reads those members, shows them and frees the controls. busy_ keeps a second step
 * from starting meanwhile, usable_ tells whether the archive could be opened, and closing_
 * silences late signals once the dialog is ending.
 */
#include "gui/archive/TArchivForm.h"
#include "gui/widgets/DroppedFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveSchema.h"
#include "gui/archive/CoverageStripDelegate.h"
#include "gui/widgets/DateEdit.h"
#include "gui/widgets/DateRange.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

constexpr int ModuleColumns = 7;
constexpr int FileColumns = 4;

// A missing date becomes an empty cell.
QString DateText(const std::optional<QDate>& date) {
    return date ? Formats::FormatDate(*date) : QString();
}

}  // namespace

TArchivForm::TArchivForm(Session& session, const QString& location, QWidget* parent)
    : QDialog(parent), session_(session), locationText_(location) {
    setObjectName(QStringLiteral("TArchivForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAcceptDrops(true);
    // The language must be set before CreateControls() and ApplyTexts(), which use it for the date
    // fields and captions.
    texts_.SetLanguage(session_.Language());
    logTexts_.SetLanguage(session_.Language());
    CreateControls();
    ApplyTexts();
    resize(960, 600);  // fits a 1000 × 700 screen

    connect(&job_, &Job::ProgressReported, this, [this](const Progress& p) {
        if (closing_) return;
        // The maximum is kept between 1 and INT_MAX: a range of 0 to 0 would turn the bar into a
        // busy indicator, and the counts are 64 bits wide while the bar takes an int. If more rows
        // are done than were announced, the bar simply stays full.
        progressBar_->setMaximum(int(qBound(qint64(1), p.announced, qint64(INT_MAX))));
        progressBar_->setValue(int(qMin<qint64>(p.rowsDone, progressBar_->maximum())));
        if (!p.fileName.isEmpty()) labelStatus_->setText(Text("strStatusDatei").arg(p.fileName));
    });
    connect(&job_, &Job::Finished, this, &TArchivForm::StepFinished);
    // Comes last because it can start the first step, which needs the controls and the Finished
    // connection above.
    Refresh();
}

TArchivForm::~TArchivForm() = default;

QString TArchivForm::Text(const char* key) const {
    return texts_.Lookup(QString::fromLatin1(key));
}

void TArchivForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);

    auto* where = new QHBoxLayout;
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("LabelArchiv_"));
    labelArchiv_ = new QLabel(this);
    labelArchiv_->setObjectName(QStringLiteral("LabelArchiv"));
    labelArchiv_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->addWidget(caption);
    where->addWidget(labelArchiv_, 1);
    layout->addLayout(where);

    listViewModule_ = new QTreeWidget(this);
    listViewModule_->setObjectName(QStringLiteral("ListViewModule"));
    listViewModule_->setColumnCount(ModuleColumns);
    listViewModule_->setRootIsDecorated(false);
    // The view measures one row and uses its height for all. This fits here because the strip's
    // height depends on the font and not on the module.
    listViewModule_->setUniformRowHeights(true);
    listViewModule_->setAllColumnsShowFocus(true);
    listViewModule_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list and its viewport both refuse drops, so that a file dragged over them reaches the
    // dialog's own drag handlers. The file list below does the same.
    listViewModule_->setAcceptDrops(false);
    listViewModule_->viewport()->setAcceptDrops(false);
    listViewModule_->header()->setStretchLastSection(true);
    // The view does not take ownership of a column delegate; giving it the view as parent ties its
    // lifetime to the list.
    listViewModule_->setItemDelegateForColumn(ColAbdeckung,
                                              new CoverageStripDelegate(listViewModule_));
    // One width less than there are columns: the last column, the coverage strip, stretches over
    // the space that is left.
    const int widths[ModuleColumns - 1] = {150, 150, 90, 90, 90, 100};
    for (int c = 0; c < ModuleColumns - 1; ++c) listViewModule_->setColumnWidth(c, widths[c]);
    connect(listViewModule_, &QTreeWidget::itemSelectionChanged, this, &TArchivForm::SetControls);
    connect(listViewModule_, &QTreeWidget::itemDoubleClicked, this,
            [this] { BitBtnOeffnenClick(); });
    layout->addWidget(listViewModule_, 3);

    auto* actions = new QHBoxLayout;
    checkBoxZeitraum_ = new QCheckBox(this);
    checkBoxZeitraum_->setObjectName(QStringLiteral("CheckBoxZeitraum"));
    auto newDateEdit = [this](const char* name) {
        auto* edit = new DateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetLanguage(session_.Language());
        edit->SetDate(QDate::currentDate());
        return edit;
    };
    dateEditVon_ = newDateEdit("DateEditVon");
    dateEditBis_ = newDateEdit("DateEditBis");
    auto newLabel = [this](const char* name, QWidget* buddy) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(buddy);
        return label;
    };
    auto newButton = [this](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        // In a dialog, buttons are auto-default unless told otherwise, and Enter in another field
        // could press one of them.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        return button;
    };
    bitBtnOeffnen_ = newButton("BitBtnOeffnen");
    bitBtnHinzufuegen_ = newButton("BitBtnHinzufuegen");
    actions->addWidget(bitBtnOeffnen_);
    actions->addSpacing(8);
    actions->addWidget(checkBoxZeitraum_);
    actions->addWidget(newLabel("LabelVon_", dateEditVon_));
    actions->addWidget(dateEditVon_);
    actions->addWidget(newLabel("LabelBis_", dateEditBis_));
    actions->addWidget(dateEditBis_);
    actions->addStretch(1);
    actions->addWidget(bitBtnHinzufuegen_);
    layout->addLayout(actions);
    connect(checkBoxZeitraum_, &QCheckBox::toggled, this, &TArchivForm::SetControls);
    connect(bitBtnOeffnen_, &QPushButton::clicked, this, &TArchivForm::BitBtnOeffnenClick);
    connect(bitBtnHinzufuegen_, &QPushButton::clicked, this, &TArchivForm::BitBtnHinzufuegenClick);

    listViewDateien_ = new QTreeWidget(this);
    listViewDateien_->setObjectName(QStringLiteral("ListViewDateien"));
    listViewDateien_->setColumnCount(FileColumns);
    listViewDateien_->setRootIsDecorated(false);
    listViewDateien_->setUniformRowHeights(true);
    listViewDateien_->setSelectionMode(QAbstractItemView::NoSelection);
    listViewDateien_->setAcceptDrops(false);
    listViewDateien_->viewport()->setAcceptDrops(false);
    listViewDateien_->setColumnWidth(ColDatei, 300);
    listViewDateien_->setColumnWidth(ColErgebnis, 400);
    listViewDateien_->setColumnWidth(ColHinzugefuegt, 110);
    layout->addWidget(listViewDateien_, 2);

    auto* bottom = new QHBoxLayout;
    labelStatus_ = new QLabel(this);
    labelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    progressBar_->setFixedWidth(200);
    bitBtnAbbrechen_ = newButton("BitBtnAbbrechen");
    bitBtnSchliessen_ = newButton("BitBtnSchliessen");
    bottom->addWidget(labelStatus_, 1);
    bottom->addWidget(progressBar_);
    bottom->addWidget(bitBtnAbbrechen_);
    bottom->addWidget(bitBtnSchliessen_);
    layout->addLayout(bottom);
    // Only asks the worker to stop. The dialog stays busy until the job has really ended and
    // StepFinished() runs.
    connect(bitBtnAbbrechen_, &QPushButton::clicked, this, [this] { job_.Stop().Request(); });
    // Leads to the same reject() as the Escape key, so running work is ended in one place.
    connect(bitBtnSchliessen_, &QPushButton::clicked, this, &TArchivForm::reject);
}

void TArchivForm::ApplyTexts() {
    TranslationApplier::Apply(this, texts_);
    QStringList modules;
    for (int c = 0; c < ModuleColumns; ++c)
        modules << texts_.Lookup(QStringLiteral("strModulSpalte_%1").arg(c));
    listViewModule_->setHeaderLabels(modules);
    QStringList files;
    for (int c = 0; c < FileColumns; ++c)
        files << texts_.Lookup(QStringLiteral("strDateiSpalte_%1").arg(c));
    listViewDateien_->setHeaderLabels(files);
}

// Returns the form shown to the user, which Refresh() derived from locationText_, and not the raw
// text given to the constructor.
QString TArchivForm::LocationText() const {
    return labelArchiv_->text();
}

// Derives the enabled state of the controls from busy_, closing_, usable_, the selection and the
// check box, so it has to run again after a change to one of them. The close button is left out on
// purpose of this state: it stays usable while a step runs.
void TArchivForm::SetControls() {
    const bool idle = !busy_ && !closing_;
    bitBtnOeffnen_->setEnabled(idle && usable_ && !listViewModule_->selectedItems().isEmpty());
    bitBtnHinzufuegen_->setEnabled(idle && usable_);
    checkBoxZeitraum_->setEnabled(idle && usable_);
    dateEditVon_->setEnabled(idle && usable_ && checkBoxZeitraum_->isChecked());
    dateEditBis_->setEnabled(idle && usable_ && checkBoxZeitraum_->isChecked());
    bitBtnAbbrechen_->setEnabled(busy_);
}

void TArchivForm::SelectModule(int row) {
    // topLevelItem() gives null for a row outside the list, and the selection then stays as it is.
    if (QTreeWidgetItem* item = listViewModule_->topLevelItem(row))
        listViewModule_->setCurrentItem(item);
}

void TArchivForm::SetRange(const QDate& from, const QDate& to) {
    // Ticking the box also enables the two date fields through its toggled signal. The order of
    // the dates is not looked at here; BitBtnOeffnenClick() has the range checked before it is
    // used.
    checkBoxZeitraum_->setChecked(true);
    dateEditVon_->SetDate(from);
    dateEditBis_->SetDate(to);
}

// Callers must have checked busy_ first, as nothing here refuses a second step. The function
// passed in runs in the worker, so it must not touch widgets; it may write the result members,
// which the dialog reads only after the job has ended.
void TArchivForm::StartStep(Step step, std::function<void()> work) {
    // The flags and controls are set before the job starts, so that even a very short step finds
    // step_ in place when it finishes.
    busy_ = true;
    step_ = step;
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    const char* status = step == Step::Add    ? "strStatusHinzufuegen"
                         : step == Step::Open ? "strStatusOeffnen"
                                              : "strStatusLesen";
    labelStatus_->setText(Text(status));
    SetControls();
    job_.Start(std::move(work));
}

bool TArchivForm::OpenArchive(Archive& archive) {
    // State, version and error text are copied out because the Archive object ends with the step,
    // while the messages are built later by the dialog. An error text from an earlier step is
    // overwritten here.
    openState_ = archive.Open();
    foundVersion_ = archive.FoundVersion();
    error_ = archive.Error();
    return openState_ == Archive::OpenState::Ready;
}

void TArchivForm::ReadList(Archive& archive) {
    // Stays false on a failure or a stop, which tells StepFinished() that there is no new list to
    // show.
    listed_ = false;
    QList<ArchiveModule> modules;
    if (!archive.Modules(modules)) {
        error_ = archive.Error();
        return;
    }
    QList<QList<ArchiveDayRun>> runs;
    for (const ArchiveModule& module : modules) {
        // Looked at before each module, so that a stop does not have to wait for the coverage of
        // the whole fleet.
        if (job_.Stop().IsRequested()) return;
        QList<ArchiveDayRun> moduleRuns;
        if (!archive.Coverage(module, moduleRuns)) {
            error_ = archive.Error();
            return;
        }
        runs << moduleRuns;
    }
    // Both lists are replaced together and only when complete. Entry i of runs_ thus belongs to
    // entry i of modules_, and a reading that was broken off leaves the earlier pair untouched.
    modules_ = modules;
    runs_ = runs;
    listed_ = true;
}

void TArchivForm::Refresh() {
    if (busy_) return;
    QString error;
    const auto location = ArchiveLocation::Parse(locationText_, &error);
    labelArchiv_->setText(location ? location->Display()
                                   : ArchiveLocation::Redacted(locationText_));
    // Without a valid location no worker is started, so parsed_ is what lets ShowOpenFailure()
    // tell this case from an archive that failed to open.
    parsed_ = location.has_value();
    if (!location) {
        error_ = error;
        usable_ = false;
        SetControls();
        // Told once the window shows.
        QTimer::singleShot(0, this, [this] { ShowOpenFailure(); });
        return;
    }
    // The location is captured by value, since this function returns while the worker may still be
    // running. The Archive is created inside the function and so lives and ends in the worker.
    StartStep(Step::List, [this, where = *location] {
        Archive archive(where);
        if (OpenArchive(archive)) ReadList(archive);
    });
}

void TArchivForm::BitBtnHinzufuegenClick() {
    if (busy_ || !usable_) return;
    FileDialog::Request request;
    request.name = QStringLiteral("OpenDialog");
    request.mode = FileDialog::Mode::OpenSeveral;
    const QStringList chosen = FileDialog::Ask(this, texts_, request);
    if (!chosen.isEmpty()) AddFiles(chosen);
}

void TArchivForm::AddFiles(const QStringList& paths) {
    // Checked here as well as in the callers, because a drop calls this with a delay and a step
    // may have begun in between.
    if (busy_ || !usable_ || paths.isEmpty()) return;
    const auto location = ArchiveLocation::Parse(locationText_, nullptr);
    if (!location) return;
    // ShowFileResults() adds a row for each entry, so results left from an earlier round would
    // appear in the list twice.
    fileResults_.clear();
    StartStep(Step::Add, [this, paths, where = *location] {
        Archive archive(where);
        if (!OpenArchive(archive)) return;
        for (int i = 0; i < paths.size(); ++i) {
            FileResult file{paths[i], {}};
            // Files not reached before a stop keep this outcome. If the stop comes during the
            // third of five files, the third gets what AddFile() returns, and the fourth and fifth
            // are listed as cancelled without being opened.
            file.result.outcome = ArchiveAddOutcome::Cancelled;
            if (!job_.Stop().IsRequested()) {
                const QString name = QFileInfo(paths[i]).fileName();
                ArchiveAddOptions options;
                options.stop = &job_.Stop();
                // The progress is passed on with the file's name and its place in this round
                // filled in; the name goes into the status line.
                options.progress = [this, name, i](const Progress& p) {
                    Progress shown = p;
                    shown.fileName = name;
                    shown.fileIndex = i;
                    job_.Report(shown);
                };
                file.result = archive.AddFile(paths[i], options);
            }
            fileResults_ << file;
        }
        // The list as it is now, even after a stop: what went in stays in.
        job_.Stop().Reset();
        ReadList(archive);
    });
}

void TArchivForm::BitBtnOeffnenClick() {
    if (busy_ || !usable_) return;
    // The row serves as index into modules_, which holds because ShowList() adds the items in that
    // order and the list is not sorted. Without a current item the row is -1.
    const int row = listViewModule_->indexOfTopLevelItem(listViewModule_->currentItem());
    if (row < 0 || row >= modules_.size()) return;
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (checkBoxZeitraum_->isChecked()) {
        if (!DateRange::Check(this, texts_, QStringLiteral("strCaption"), dateEditVon_,
                              dateEditBis_))
            return;
        from = dateEditVon_->Date();
        to = dateEditBis_->Date();
    }
    // Asked after the range has been checked, so that the owner's question does not come up for a
    // range that is refused anyway. If no function was set, loading goes ahead.
    if (mayEmpty_ && !mayEmpty_()) return;
    const auto location = ArchiveLocation::Parse(locationText_, nullptr);
    if (!location) return;
    // Cleared beforehand, because the worker returns without setting it when the archive cannot be
    // opened.
    exportedOk_ = false;
    // The module, the dates and the texts are copied into the function, so the worker does not
    // share them with the dialog. The rows go to exported_ and not to the session, which therefore
    // keeps its table if the export fails or is stopped.
    StartStep(Step::Open, [this, where = *location, module = modules_[row], from, to,
                           texts = logTexts_] {
        Archive archive(where);
        if (!OpenArchive(archive)) return;
        exportedOk_ = archive.Export(module, from, to, exported_, exportedIdentity_, texts,
                                     &job_.Stop(), [this](const Progress& p) { job_.Report(p); });
        if (!exportedOk_) error_ = archive.Error();
    });
}

void TArchivForm::StepFinished() {
    // A Finished signal can still arrive after reject() or FinishOpen() has ended the dialog; it
    // must not show messages or change controls then.
    if (closing_) return;
    // The worker has to be completely done before the members it wrote are read below.
    job_.Wait();
    busy_ = false;
    const Step step = step_;
    step_ = Step::None;
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    labelStatus_->clear();
    const bool stopped = job_.Stop().IsRequested();
    // This call also sets usable_ when the archive did open. After a failure the results of the
    // step are not shown, since nothing was read.
    if (ShowOpenFailure()) {
        SetControls();
        return;
    }
    switch (step) {
        case Step::List:
        case Step::Add:
            if (step == Step::Add) ShowFileResults();
            if (listed_)
                ShowList();
            else if (!stopped)
                ShowReadError();
            break;
        case Step::Open:
            if (exportedOk_)
                FinishOpen();
            else if (!stopped)
                ShowReadError();
            // After a success the rows have been moved to the session; after a failure or stop a
            // partly filled table may remain here, which is of no further use.
            exported_.Clear();
            break;
        case Step::None:
            break;
    }
    SetControls();
}

bool TArchivForm::ShowOpenFailure() {
    QString message;
    // Has to come first: openState_ starts as CannotOpen, and with an invalid location no worker
    // has replaced that value.
    if (!parsed_) {
        message = Text("strUngueltig").arg(ArchiveLocation::Redacted(locationText_));
    } else if (openState_ == Archive::OpenState::Newer) {
        message = Text("strNeuer")
                      .arg(labelArchiv_->text(), QString::number(foundVersion_),
                           QString::number(ArchiveSchema::Version));
        // The message already names both versions, so no error text is passed to the dialog as a
        // further detail.
        error_.clear();
    } else if (openState_ == Archive::OpenState::CannotOpen) {
        message = Text("strNichtOeffnen").arg(labelArchiv_->text());
    } else {
        usable_ = true;
        return false;
    }
    usable_ = false;
    // The controls are switched off before the message appears, so the dialog behind it already
    // shows that the archive cannot be used.
    SetControls();
    MessageDialog::Show(this, texts_, QMessageBox::Critical, Text("strCaption"), message,
                        QMessageBox::Ok, error_);
    return true;
}

void TArchivForm::ShowList() {
    // The selection follows the module across a refresh.
    QTreeWidgetItem* current = listViewModule_->currentItem();
    // Name and location are copied before clear() deletes the items. They identify the module, as
    // its row may have moved: after a new module is listed ahead of it, the selection goes from
    // row 0 to row 1.
    const QString name = current ? current->text(ColModul) : QString();
    const QString place = current ? current->text(ColStandort) : QString();
    listViewModule_->clear();
    for (int i = 0; i < modules_.size(); ++i) {
        const ArchiveModule& m = modules_[i];
        auto* item = new QTreeWidgetItem(listViewModule_);
        item->setText(ColModul, m.identity.ModuleName);
        item->setText(ColStandort, m.identity.Location);
        item->setText(ColErster, DateText(m.first));
        item->setText(ColLetzter, DateText(m.last));
        item->setText(ColDatensaetze, Formats::FormatInteger(m.records));
        item->setText(ColLuecken, Formats::FormatInteger(m.gaps));
        for (int c : {ColDatensaetze, ColLuecken})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // value() gives an empty list for an index that does not exist, so the cell would stay
        // without a strip.
        item->setData(ColAbdeckung, CoverageStripDelegate::RunsRole,
                      CoverageStripDelegate::ToData(runs_.value(i)));
        item->setToolTip(ColAbdeckung, GapTooltip(runs_.value(i)));
        if (m.gaps > 0) item->setForeground(ColLuecken, CoverageStripDelegate::GapColour);
        if (m.identity.ModuleName == name && m.identity.Location == place)
            listViewModule_->setCurrentItem(item);
    }
    // On the first listing, or when the selected module is no longer there, the first row is
    // chosen, so Öffnen has a target whenever the list is not empty.
    if (!listViewModule_->currentItem() && listViewModule_->topLevelItemCount() > 0)
        listViewModule_->setCurrentItem(listViewModule_->topLevelItem(0));
    labelStatus_->setText(Text("strModule").arg(modules_.size()));
}

// One line per gap under a heading: with days 1 to 10 covered, 11 and 12 missing and 13 to 20
// covered, the only line reads from the 11th to the 12th. A gap of a single day shows the same
// date on both sides.
QString TArchivForm::GapTooltip(const QList<ArchiveDayRun>& runs) const {
    QStringList lines;
    for (const ArchiveDayRun& run : runs)
        if (!run.covered)
            lines << Formats::FormatDate(run.from) + QStringLiteral(" – ") +
                         Formats::FormatDate(run.to);
    if (lines.isEmpty()) return Text("strKeineLuecken");
    lines.prepend(Text("strLuecken"));
    return lines.join(u'\n');
}

QString TArchivForm::ResultText(const ArchiveAddResult& r) const {
    // There is no default branch, so compilers that warn about unhandled enum values can point
    // here when an outcome is added. Failures share one sentence, into which the text of the
    // reason is inserted.
    switch (r.outcome) {
        case ArchiveAddOutcome::Added:
            return Text("strHinzugefuegt");
        case ArchiveAddOutcome::Unchanged:
            return Text("strUnveraendert");
        case ArchiveAddOutcome::CannotOpen:
            return Text("strFehlgeschlagen").arg(Text("strGrundOeffnen"));
        case ArchiveAddOutcome::ChecksumError:
            return Text("strFehlgeschlagen").arg(Text("strGrundPruefsumme"));
        case ArchiveAddOutcome::NotALogFile:
            return Text("strFehlgeschlagen").arg(Text("strGrundKeinProtokoll"));
        case ArchiveAddOutcome::Cancelled:
            return Text("strFehlgeschlagen").arg(Text("strGrundAbgebrochen"));
        case ArchiveAddOutcome::ArchiveFailed:
            return Text("strFehlgeschlagen").arg(Text("strGrundArchiv").arg(r.reason));
    }
    return QString();
}

void TArchivForm::ShowFileResults() {
    for (const FileResult& file : fileResults_) {
        // Rows are appended without clearing the list, so it keeps the results of every round
        // since the dialog was opened.
        auto* item = new QTreeWidgetItem(listViewDateien_);
        item->setText(ColDatei, QFileInfo(file.path).fileName());
        item->setToolTip(ColDatei, QDir::toNativeSeparators(file.path));
        QString result = ResultText(file.result);
        // The general text for a file that cannot be opened has no place for the reason, so it is
        // added in brackets here; ResultText() already includes it for a failure of the archive.
        if (file.result.outcome == ArchiveAddOutcome::CannotOpen && !file.result.reason.isEmpty())
            result += QStringLiteral(" (") + file.result.reason + u')';
        item->setText(ColErgebnis, result);
        item->setToolTip(ColErgebnis, result);
        item->setText(ColHinzugefuegt, Formats::FormatInteger(file.result.added));
        item->setText(ColDuplikate, Formats::FormatInteger(file.result.duplicates));
        for (int c : {ColHinzugefuegt, ColDuplikate})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (file.result.Failed())
            item->setForeground(ColErgebnis, CoverageStripDelegate::GapColour);
        listViewDateien_->scrollToItem(item);
    }
}

void TArchivForm::ShowReadError() {
    MessageDialog::Show(this, texts_, QMessageBox::Critical, Text("strCaption"),
                        Text("strLesefehler").arg(labelArchiv_->text()), QMessageBox::Ok, error_);
}

void TArchivForm::FinishOpen() {
    // Must be sent before the table is replaced, while views on it still see the old rows and can
    // detach.
    Q_EMIT TableEmptying();
    session_.MemData() = std::move(exported_);
    ModuleIdentity& identity = session_.Identity();
    identity = exportedIdentity_;
    opened_ = true;
    // Set before done(), so that a reject() or job signal arriving from here on has no effect.
    // SetControls(), which StepFinished() still calls afterwards, then leaves the controls
    // disabled.
    closing_ = true;
    QDialog::done(QDialog::Accepted);
}

void TArchivForm::reject() {
    if (closing_) return;
    // Set before the wait, so that progress and Finished signals from the ending job are ignored.
    // It also makes a second call return at once.
    closing_ = true;
    // Closing stops running work and waits for it; nothing half-done reaches the session.
    job_.StopAndWait();
    QDialog::done(QDialog::Rejected);
}

void TArchivForm::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that is not accepted here is refused, so the user already sees over the window that
    // files cannot be taken now.
    if (!busy_ && usable_ && !DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TArchivForm::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    // Checked again because the state may have changed while the files were held over the window.
    if (busy_ || !usable_ || paths.isEmpty()) return;
    event->acceptProposedAction();
    // The drop ends before the work starts.
    QTimer::singleShot(0, this, [this, paths] { AddFiles(paths); });
}
