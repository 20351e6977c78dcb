/*
 * Lets the user pick a date range and a target, reads the given modules in the background and
 * shows one table row for each. BitBtnAuslesenClick() checks the inputs and starts either a
 * FleetReadout that writes files or, through StartArchiveReadout(), a job that fills the archive.
 * Both routes report to ModuleStarted() and ModuleFinished(), whose index is the table row as well
 * as the position in modules_ and clocks_. ResetRows() sizes clocks_ and so must run before a
 * readout starts. Each route has its own finish handler, which unlocks the inputs and emits
 * ReadoutFinished().
 */
#include "gui/module/TAlleAuslesenForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "core/app/ConfigFile.h"
#include "core/app/Formats.h"
#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/app/TranslationTable.h"
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveReadout.h"
#include "core/archive/ArchiveSchema.h"
#include "core/module/FleetReadout.h"
#include "core/module/LinkFailureReason.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/DateEdit.h"
#include "gui/widgets/DateRange.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/SettingsSaveMessage.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Config.ini: the folder the last fleet readout wrote to.
const QString SettingsSection = QStringLiteral("AlleAuslesen");
const QString FolderKey = QStringLiteral("Ordner");
// Config.ini: whether the last fleet readout went into the archive ("1") or into files.
const QString ArchiveKey = QStringLiteral("Archiv");

// The order is that of the table's columns and also of the caption keys: ColDatei is 6 and takes
// its caption from "strSpalte_6". A new column needs a matching ColumnCount, text and width.
enum Column { ColNr, ColBeschreibung, ColAdresse, ColZustand, ColDatensaetze, ColZeit, ColDatei };
constexpr int ColumnCount = 7;

// Starts at the given date, or today when the caller has none.
DateEdit* NewDateEdit(const char* name, const QDate& date, const QString& language,
                      QWidget* parent) {
    auto* edit = new DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetLanguage(language);
    edit->SetDate(date.isValid() ? date : QDate::currentDate());
    return edit;
}

// QTime wraps at midnight, so the time is held at 86399999 ms, the last millisecond of a day:
// 90000000 ms (25 hours) shows as 23:59:59 and not as 01:00:00.
QString Elapsed(qint64 ms) {
    return QTime(0, 0)
        .addMSecs(int(std::min<qint64>(ms, 86399999)))
        .toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// Takes its own copy of the module list, so rows and indexes stay fixed while the window lives,
// whatever becomes of the caller's list. The session is only referenced and must outlive the
// window.
TAlleAuslesenForm::TAlleAuslesenForm(Session& session, const QList<TIPAdressen>& modules,
                                     const QDate& von, const QDate& bis, QWidget* parent)
    : QDialog(parent),
      session_(session),
      modules_(modules),
      texts_(std::make_unique<TranslationTable>(QStringLiteral("TAlleAuslesenForm"))),
      reasonTexts_(std::make_unique<TranslationTable>(QStringLiteral("ReadoutTexts"))),
      archiveLocation_(ArchiveLocation::DefaultText()) {
    setObjectName(QStringLiteral("TAlleAuslesenForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1120, 420);
    texts_->SetLanguage(session_.Language());
    reasonTexts_->SetLanguage(session_.Language());

    dateEditVon_ = NewDateEdit("DateEditVon", von, session_.Language(), this);
    dateEditBis_ = NewDateEdit("DateEditBis", bis, session_.Language(), this);
    editOrdner_ = new QLineEdit(this);
    editOrdner_->setObjectName(QStringLiteral("EditOrdner"));
    // The folder of the last fleet readout, else beside the log saved last, else home.
    const IniFile settings(ConfigFile::PathIn(ProgramDir()));
    QString folder = settings.ReadString(SettingsSection, FolderKey, {});
    // A remembered folder that no longer exists, or is not a folder, counts as none.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString lastFile = session_.SaveFileName();
        folder = lastFile.isEmpty() ? QDir::homePath() : QFileInfo(lastFile).absolutePath();
    }
    editOrdner_->setText(QDir::toNativeSeparators(folder));
    bitBtnOrdner_ = new QPushButton(this);
    bitBtnOrdner_->setObjectName(QStringLiteral("BitBtnOrdner"));
    bitBtnOrdner_->setFixedWidth(30);
    bitBtnAuslesen_ = new QPushButton(this);
    bitBtnAuslesen_->setObjectName(QStringLiteral("BitBtnAuslesen"));
    bitBtnAuslesen_->setDefault(true);
    checkBoxArchiv_ = new QCheckBox(this);
    checkBoxArchiv_->setObjectName(QStringLiteral("CheckBoxArchiv"));

    auto* top = new QGridLayout;
    auto label = [this](const char* name, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label("LabelVon_", dateEditVon_), 0, 0);
    top->addWidget(dateEditVon_, 0, 1);
    top->addWidget(label("LabelBis_", dateEditBis_), 0, 2);
    top->addWidget(dateEditBis_, 0, 3);
    top->addWidget(bitBtnAuslesen_, 0, 5);
    top->addWidget(label("LabelOrdner_", editOrdner_), 1, 0);
    top->addWidget(editOrdner_, 1, 1, 1, 4);
    top->addWidget(bitBtnOrdner_, 1, 5, Qt::AlignLeft);
    top->addWidget(checkBoxArchiv_, 2, 1, 1, 4);
    top->setColumnStretch(4, 1);

    listViewModule_ = new QTableWidget(int(modules_.size()), ColumnCount, this);
    listViewModule_->setTabKeyNavigation(false);  // Tab goes on to the next control
    listViewModule_->setObjectName(QStringLiteral("ListViewModule"));
    listViewModule_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listViewModule_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listViewModule_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long file name keeps its end in sight: "_unvollstaendig" marks a partial log.
    listViewModule_->setWordWrap(false);
    listViewModule_->setTextElideMode(Qt::ElideMiddle);
    listViewModule_->verticalHeader()->hide();
    listViewModule_->verticalHeader()->setDefaultSectionSize(
        listViewModule_->fontMetrics().height() + 6);
    listViewModule_->horizontalHeader()->setStretchLastSection(true);
    QStringList headers;
    for (int c = 0; c < ColumnCount; ++c)
        headers << texts_->Lookup(QStringLiteral("strSpalte_%1").arg(c));
    listViewModule_->setHorizontalHeaderLabels(headers);
    // Six widths for seven columns: the last one, ColDatei, stretches over the rest.
    const int widths[] = {40, 160, 165, 230, 75, 65};
    for (int c = 0; c < ColumnCount - 1; ++c) listViewModule_->setColumnWidth(c, widths[c]);
    for (int row = 0; row < modules_.size(); ++row) {
        const TIPAdressen& m = modules_[row];
        SetCell(row, ColNr, QString::number(row + 1));
        SetCell(row, ColBeschreibung, m.Beschreibung);
        SetCell(row, ColAdresse, m.IP + u':' + m.Port);
        // The empty cells are created here because ResetRows() and ModuleFinished() use item() on
        // them without a null check.
        for (int c : {ColZustand, ColDatensaetze, ColZeit, ColDatei}) SetCell(row, c, QString());
        listViewModule_->item(row, ColDatensaetze)
            ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    labelErgebnis_ = new QLabel(this);
    labelErgebnis_->setObjectName(QStringLiteral("LabelErgebnis"));
    bitBtnAbbrechen_ = new QPushButton(this);
    bitBtnAbbrechen_->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    // Push buttons in a dialog are auto-default unless told otherwise. Without this, the button
    // would take the Enter key over from BitBtnAuslesen once it had the focus.
    bitBtnAbbrechen_->setAutoDefault(false);
    bitBtnAbbrechen_->setEnabled(false);
    bitBtnSchliessen_ = new QPushButton(this);
    bitBtnSchliessen_->setObjectName(QStringLiteral("BitBtnSchliessen"));
    bitBtnSchliessen_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelErgebnis_, 1);
    bottom->addWidget(bitBtnAbbrechen_);
    bottom->addWidget(bitBtnSchliessen_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(listViewModule_, 1);
    layout->addLayout(bottom);
    TranslationApplier::Apply(this, *texts_);

    connect(bitBtnOrdner_, &QPushButton::clicked, this, [this] {
        FileDialog::Request request;
        request.name = QStringLiteral("OrdnerDialog");
        request.mode = FileDialog::Mode::Folder;
        // The button's caption serves as the dialog title, without the mnemonic's ampersand.
        request.title = bitBtnOrdner_->text().remove(u'&');
        request.folder = Folder();
        const QString dir = FileDialog::AskOne(this, *texts_, request);
        // An empty answer leaves the folder as it was.
        if (!dir.isEmpty()) SetFolder(dir);
    });
    connect(bitBtnAuslesen_, &QPushButton::clicked, this, [this] { BitBtnAuslesenClick(); });
    connect(bitBtnAbbrechen_, &QPushButton::clicked, this,
            &TAlleAuslesenForm::BitBtnAbbrechenClick);
    connect(bitBtnSchliessen_, &QPushButton::clicked, this, &TAlleAuslesenForm::reject);
    connect(&ticker_, &QTimer::timeout, this, &TAlleAuslesenForm::Tick);
    // The folder has no meaning for the archive, so its controls are locked, and the last column
    // changes its caption because it then holds counts and dates in place of a file name.
    connect(checkBoxArchiv_, &QCheckBox::toggled, this, [this](bool on) {
        editOrdner_->setEnabled(!on);
        bitBtnOrdner_->setEnabled(!on);
        const char* key = on ? "strSpalteArchiv" : "strSpalte_6";
        listViewModule_->horizontalHeaderItem(ColDatei)->setText(Text(key));
    });
    connect(&archiveJob_, &Job::Finished, this, &TAlleAuslesenForm::ArchiveReadoutFinished);
    // Comes after the connect above, whose handler sets the folder controls and the caption.
    // Anything but "1" in Config.ini, a missing key included, selects files.
    SetIntoArchive(settings.ReadString(SettingsSection, ArchiveKey, {}) == QLatin1String("1"));
}

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared; deleting them needs the full types.
TAlleAuslesenForm::~TAlleAuslesenForm() = default;  // the fleet aborts and waits

QString TAlleAuslesenForm::Text(const char* key) const {
    return texts_->Lookup(QString::fromLatin1(key));
}

// Creates the cell on first use and afterwards changes only its text, so a tool tip or colour set
// on it stays.
void TAlleAuslesenForm::SetCell(int row, int column, const QString& text) {
    auto* item = listViewModule_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        listViewModule_->setItem(row, column, item);
    }
    item->setText(text);
}

QString TAlleAuslesenForm::CellText(int row, int column) const {
    const auto* item = listViewModule_->item(row, column);
    return item ? item->text() : QString();
}

QString TAlleAuslesenForm::ResultText() const {
    return labelErgebnis_->text();
}

bool TAlleAuslesenForm::IntoArchive() const {
    return checkBoxArchiv_->isChecked();
}

// setChecked() emits toggled() only on a change. The box starts unchecked, so
// SetIntoArchive(false) would otherwise never reach the handler; the extra signal runs it in
// either case. When the state does change it runs twice, with the same outcome.
void TAlleAuslesenForm::SetIntoArchive(bool on) {
    checkBoxArchiv_->setChecked(on);
    Q_EMIT checkBoxArchiv_->toggled(on);
}

// Stores the target along with the folder. An empty folder leaves the stored one alone, which is
// how an archive readout keeps the last folder for a later readout into files. A failed save is
// reported but does not keep the readout from starting.
void TAlleAuslesenForm::RememberFolder(const QString& folder) {
    const QString path = ConfigFile::PathIn(ProgramDir());
    IniFile ini(path);
    if (!folder.isEmpty()) ini.WriteString(SettingsSection, FolderKey, folder);
    ini.WriteString(SettingsSection, ArchiveKey,
                    IntoArchive() ? QStringLiteral("1") : QStringLiteral("0"));
    QString reason;
    if (!ini.Save(&reason)) SettingsSaveMessage::Show(this, session_.Language(), path, reason);
}

QString TAlleAuslesenForm::Folder() const {
    return QDir::fromNativeSeparators(editOrdner_->text().trimmed());
}

void TAlleAuslesenForm::SetFolder(const QString& folder) {
    editOrdner_->setText(QDir::toNativeSeparators(folder));
}

// The archive route is tracked by a flag that stays set until ArchiveReadoutFinished() has run.
// fleet_ is null until the first readout into files and then stays, finished, until the next one
// replaces it.
bool TAlleAuslesenForm::IsRunning() const {
    return archiveRunning_ || (fleet_ && fleet_->IsRunning());
}

// Returns true once a readout has been started, not when it is done; ReadoutFinished() tells that.
// A second call during a readout returns false without a message.
bool TAlleAuslesenForm::BitBtnAuslesenClick() {
    if (IsRunning()) return false;
    if (!DateRange::Check(this, *texts_, QStringLiteral("strMsgCaption_1"), dateEditVon_,
                          dateEditBis_))
        return false;
    const QDate von = dateEditVon_->Date();
    const QDate bis = dateEditBis_->Date();
    if (IntoArchive()) return StartArchiveReadout(von, bis);
    const QString folder = Folder();
    // mkpath() creates a missing folder along with its parents and also succeeds when it is
    // already there, so the user may type a new one.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        MessageDialog::Show(this, *texts_, QMessageBox::Warning, Text("strMsgCaption_1"),
                            Text("strMsg_2").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // A relative entry is stored as an absolute path, so that it does not depend on the working
    // directory at the next start.
    RememberFolder(QDir(folder).absolutePath());
    FleetOptions options;
    options.From = von;
    options.To = bis;
    options.OutDir = QDir(folder).absolutePath();
    options.TimeOutTCP = session_.Settings().TimeOutTCP;
    options.RowLimit = session_.Settings().ReadoutRowLimit;
    options.Language = session_.Language();
    // Replaces the previous run's object, which has ended, as IsRunning() was checked above. The
    // signals are connected anew each time and before Start(), so that no early report is lost.
    fleet_ = std::make_unique<FleetReadout>(modules_, options);
    connect(fleet_.get(), &FleetReadout::ModuleStarted, this, &TAlleAuslesenForm::ModuleStarted);
    connect(fleet_.get(), &FleetReadout::ModuleProgress, this, &TAlleAuslesenForm::ModuleProgress);
    connect(fleet_.get(), &FleetReadout::ModuleSilence, this, &TAlleAuslesenForm::ModuleSilence);
    connect(fleet_.get(), &FleetReadout::ModuleFinished, this, &TAlleAuslesenForm::ModuleFinished);
    connect(fleet_.get(), &FleetReadout::Finished, this, &TAlleAuslesenForm::AllFinished);
    // Must come before Start(): the report handlers index clocks_, which is sized here.
    ResetRows(Text("strWartet"));
    SetInputsEnabled(false);
    ticker_.start(500);
    fleet_->Start();
    return true;
}

// Fresh QElapsedTimer objects are invalid, which here means "not running": Tick() and
// ModuleSilence() skip such rows until ModuleStarted() starts their clock.
void TAlleAuslesenForm::ResetRows(const QString& state) {
    clocks_.assign(size_t(modules_.size()), QElapsedTimer());
    for (int row = 0; row < modules_.size(); ++row) {
        SetCell(row, ColZustand, state);
        listViewModule_->item(row, ColZustand)->setToolTip(QString());
        listViewModule_->item(row, ColZustand)->setBackground(QBrush());
        for (int c : {ColDatensaetze, ColZeit, ColDatei}) SetCell(row, c, QString());
    }
    labelErgebnis_->clear();
}

// The abort button is the reverse of the inputs. The folder controls come back only when files are
// the target, in line with the check box's handler.
void TAlleAuslesenForm::SetInputsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{dateEditVon_, dateEditBis_, bitBtnAuslesen_,
                                                      checkBoxArchiv_})
        w->setEnabled(enabled);
    editOrdner_->setEnabled(enabled && !IntoArchive());
    bitBtnOrdner_->setEnabled(enabled && !IntoArchive());
    bitBtnAbbrechen_->setEnabled(!enabled);
}

// Checks the location on the window's thread, then leaves opening and reading to the job. False
// means that the location could not be parsed and nothing was started.
bool TAlleAuslesenForm::StartArchiveReadout(const QDate& von, const QDate& bis) {
    QString error;
    const auto location = ArchiveLocation::Parse(archiveLocation_, &error);
    if (!location) {
        MessageDialog::Show(
            this, *texts_, QMessageBox::Warning, Text("strMsgCaption_1"),
            Text("strArchivUngueltig").arg(ArchiveLocation::Redacted(archiveLocation_)),
            QMessageBox::Ok, error);
        return false;
    }
    // No folder is passed, so only the choice of the archive is stored.
    RememberFolder({});
    archiveShown_ = location->Display();
    // Set before the job starts, since its worker overwrites the state. After Start() the window
    // must leave these fields alone until the job has finished.
    archiveState_ = Archive::OpenState::Ready;
    archiveSucceeded_ = 0;
    archiveRunning_ = true;
    ArchiveReadoutOptions options;
    options.from = von;
    options.to = bis;
    options.timeOutTcp = session_.Settings().TimeOutTCP;
    options.rowLimit = session_.Settings().ReadoutRowLimit;
    options.language = session_.Language();
    // Reports come from the readout's threads; the window takes them on its own.
    options.started = [this](int index) {
        QMetaObject::invokeMethod(
            this, [this, index] { ModuleStarted(index); }, Qt::QueuedConnection);
    };
    ResetRows(Text("strWartet"));
    SetInputsEnabled(false);
    ticker_.start(500);
    // The worker gets its own copies of location, modules and options, because the locals here are
    // gone when this function returns.
    archiveJob_.Start([this, where = *location, modules = modules_, options] {
        {
            // A newer or unusable archive is told once, before any module is read.
            Archive archive(where);
            archiveState_ = archive.Open();
            archiveVersion_ = archive.FoundVersion();
            archiveError_ = archive.Error();
            // Ends the job early; ArchiveReadoutFinished() finds the state that was stored and
            // shows the message on the window's thread.
            if (archiveState_ != Archive::OpenState::Ready) return;
        }
        ArchiveReadout readout(where, modules, options);
        // The report is captured by value, as the queued call runs on the window's thread after
        // this callback may have returned.
        readout.Run(archiveJob_.Stop(), [this](int index, const ArchiveReadoutReport& r) {
            QMetaObject::invokeMethod(
                this, [this, index, r] { ArchiveModuleFinished(index, r); }, Qt::QueuedConnection);
        });
    });
    return true;
}

// Translates the archive's report into the one for files, so that ModuleFinished() can fill the
// row for both routes. It has to run while archiveRunning_ is still set, because StateText() picks
// the text for a failed write by that flag.
void TAlleAuslesenForm::ArchiveModuleFinished(int index, const ArchiveReadoutReport& r) {
    FleetModuleReport shown;
    shown.Result = r.result;
    shown.Failure = r.failure;
    shown.WriteFailed = r.added.outcome == ArchiveAddOutcome::ArchiveFailed;
    shown.WriteError = r.added.reason;
    shown.Unwritten = archiveShown_;
    shown.Records = r.added.records;
    // Read before ModuleFinished(), which invalidates the clock. A module that never started has
    // an invalid clock and shows zero.
    const QElapsedTimer& clock = clocks_[size_t(index)];
    shown.ElapsedMs = clock.isValid() ? clock.elapsed() : 0;
    ModuleFinished(index, shown);
    if (r.Succeeded()) ++archiveSucceeded_;
    // Comes after ModuleFinished(), which has just written the report's empty file name into this
    // cell and its tool tip.
    SetCell(
        index, ColDatei,
        Text("strArchivErgebnis")
            .arg(Formats::FormatInteger(r.added.added), Formats::FormatInteger(r.added.duplicates),
                 Formats::FormatDate(r.from), Formats::FormatDate(r.to)));
    listViewModule_->item(index, ColDatei)->setToolTip(archiveShown_);
}

void TAlleAuslesenForm::ArchiveReadoutFinished() {
    ticker_.stop();
    archiveRunning_ = false;
    // The archive could not be used and no module was read, so the waiting texts are cleared and
    // no totals are shown.
    if (archiveState_ != Archive::OpenState::Ready) {
        ResetRows(QString());
        const QString message = archiveState_ == Archive::OpenState::Newer
                                    ? Text("strArchivNeuer")
                                          .arg(archiveShown_, QString::number(archiveVersion_),
                                               QString::number(ArchiveSchema::Version))
                                    : Text("strArchivNichtOeffnen").arg(archiveShown_);
        MessageDialog::Show(this, *texts_, QMessageBox::Critical, Text("strMsgCaption_1"), message,
                            QMessageBox::Ok,
                            archiveState_ == Archive::OpenState::Newer ? QString() : archiveError_);
    } else {
        // Whatever did not succeed counts as failed, aborted modules included: 7 of 10 gives the
        // numbers 7, 10 and 3.
        const int total = int(modules_.size());
        labelErgebnis_->setText(Text("strErgebnis")
                                    .arg(QString::number(archiveSucceeded_), QString::number(total),
                                         QString::number(total - archiveSucceeded_)));
    }
    SetInputsEnabled(true);
    Q_EMIT ReadoutFinished();
}

// Only asks for the end and returns. The rows and inputs change when the reports and the finish
// handler arrive.
void TAlleAuslesenForm::BitBtnAbbrechenClick() {
    if (archiveRunning_) archiveJob_.Stop().Request(StopRequest::Kind::Abort);
    if (fleet_ && fleet_->IsRunning()) fleet_->Abort();
}

// Also reached by Escape and the title bar's close button, as QDialog sends both here. The archive
// job is waited for on the spot, which blocks the window; a readout into files is left to end by
// itself while the window stays open.
void TAlleAuslesenForm::reject() {
    // Closing while modules are read aborts them; the window goes once they have ended.
    if (archiveRunning_) archiveJob_.StopAndWait(StopRequest::Kind::Abort);
    if (fleet_ && fleet_->IsRunning()) {
        fleet_->Abort();
        // reject() is virtual, so this override runs again. Being queued, it does so from the
        // event loop, after the signal's direct handlers; IsRunning() must be false by then for
        // the window to close.
        connect(fleet_.get(), &FleetReadout::Finished, this, &QDialog::reject,
                Qt::QueuedConnection);
        return;
    }
    QDialog::reject();
}

void TAlleAuslesenForm::ModuleStarted(int index) {
    clocks_[size_t(index)].start();
    SetCell(index, ColZustand, Text("strLaeuft"));
    SetCell(index, ColDatensaetze, QStringLiteral("0"));
    SetCell(index, ColZeit, Elapsed(0));
}

void TAlleAuslesenForm::ModuleProgress(int index, int records) {
    SetCell(index, ColDatensaetze, QString::number(records));
}

// Rows that have ended are skipped, so the final time from their report stays.
void TAlleAuslesenForm::Tick() {
    for (int row = 0; row < int(clocks_.size()); ++row)
        if (clocks_[size_t(row)].isValid())
            SetCell(row, ColZeit, Elapsed(clocks_[size_t(row)].elapsed()));
}

// Attempt 0 puts the running text back, while 2 of 3 shows both numbers in "strKeineAntwort".
void TAlleAuslesenForm::ModuleSilence(int index, int attempt, int attempts) {
    if (!clocks_[size_t(index)].isValid()) return;  // a late report of a module that has ended
    SetCell(index, ColZustand,
            attempt == 0 ? Text("strLaeuft") : Text("strKeineAntwort").arg(attempt).arg(attempts));
}

QString TAlleAuslesenForm::StateText(const FleetModuleReport& r) const {
    // Goes before the result: a log that was read to its end but could not be stored must not show
    // as finished.
    if (r.WriteFailed) return Text(archiveRunning_ ? "strNichtImArchiv" : "strNichtGeschrieben");
    switch (r.Result) {
        case ReadoutResult::Finished:
            return Text("strFertig");
        case ReadoutResult::ConnectionLost:
            return Text(NeverConnected(r.Failure) ? "strKeineVerbindung" : "strVerbindung");
        case ReadoutResult::UnknownProtocol:
            return Text("strProtokoll");
        // Both share the aborted text below the switch.
        case ReadoutResult::RowLimit:
        case ReadoutResult::Cancelled:
            break;
    }
    return Text("strAbgebrochen");
}

void TAlleAuslesenForm::ModuleFinished(int index, const FleetModuleReport& r) {
    // Done first, so that neither the ticker nor a late silence report overwrites the final state
    // and time.
    clocks_[size_t(index)].invalidate();
    SetCell(index, ColZustand, StateText(r));
    SetCell(index, ColDatensaetze, QString::number(r.Records));
    SetCell(index, ColZeit, Elapsed(r.ElapsedMs));
    SetCell(index, ColDatei, QFileInfo(r.File).fileName());
    listViewModule_->item(index, ColDatei)->setToolTip(QDir::toNativeSeparators(r.File));
    const TIPAdressen& m = modules_.at(index);
    QString reason = r.Result == ReadoutResult::ConnectionLost
                         ? LinkFailureReason(*reasonTexts_, r.Failure, m.IP, m.Port,
                                             session_.Settings().TimeOutTCP)
                         : QString();
    // A write error replaces the link's reason: first the target that was not written, then the
    // error on a second line.
    if (r.WriteFailed) reason = QDir::toNativeSeparators(r.Unwritten) + u'\n' + r.WriteError;
    listViewModule_->item(index, ColZustand)->setToolTip(reason);
    const QColor color = r.Succeeded() ? QColor(214, 255, 214) : QColor(255, 216, 213);
    listViewModule_->item(index, ColZustand)->setBackground(color);
    // The background is a fixed light green or red, whatever the desktop's palette. The palette's
    // text colour may be light in a dark one, so the foreground is chosen to suit the background.
    listViewModule_->item(index, ColZustand)
        ->setForeground(
            Contrast::ReadableOn(color, listViewModule_->palette().color(QPalette::Text)));
}

// The counterpart of ArchiveReadoutFinished() for files; here the fleet itself keeps the count of
// successes.
void TAlleAuslesenForm::AllFinished() {
    ticker_.stop();
    const int total = int(modules_.size());
    const int ok = fleet_->SucceededCount();
    labelErgebnis_->setText(
        Text("strErgebnis")
            .arg(QString::number(ok), QString::number(total), QString::number(total - ok)));
    SetInputsEnabled(true);
    Q_EMIT ReadoutFinished();
}
