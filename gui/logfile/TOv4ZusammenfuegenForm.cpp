/*
 * Collects files in a list, checks them and merges them into the session's table. Adding, removing
 * and the merge button all go through RunCheck, which rebuilds check_ from the listed paths and
 * derives row texts, identity labels and status from it. If nothing stands in the way, StartMerge
 * hands copies of the inputs to job_, whose worker fills the table and result_; MergeFinished then
 * reports the outcome and Finish closes the window. RunCheck and the message boxes run nested
 * event loops, so user input can arrive in the middle of a handler: busy_ keeps a second action
 * out, and closing_ tells the code after such a loop that the window has been closed.
 */
#include "gui/logfile/TOv4ZusammenfuegenForm.h"
#include "gui/widgets/DroppedFiles.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "gui/logfile/MergeStateIcon.h"
#include "gui/logfile/TOv4ZusammenfuegenFehlerBerichtForm.h"
#include "gui/widgets/FileDialog.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Must equal the number of values in enum Column, ColModul (0) to ColPfad (6).
constexpr int ColumnCount = 7;
// Same order as the first five values of enum Column and as the values in ShowIdentity, because
// infoLabels_ is indexed by all three.
const char* const InfoNames[] = {"LabelModulName", "LabelStandort", "LabelVersion",
                                 "LabelOVVersion", "LabelProtokoll"};

}  // namespace

// The controls must exist before texts, buttons and status are set. The merge button starts
// disabled and is released only after a check without faulty files.
TOv4ZusammenfuegenForm::TOv4ZusammenfuegenForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TOv4ZusammenfuegenForm"));
    setModal(true);
    setAcceptDrops(true);
    texts_.SetLanguage(session.Language());
    logTexts_.SetLanguage(session.Language());
    CreateControls();
    ApplyTexts();
    SetButtons(true, true, false);
    SetStatus("strStatusBar_1");
    ShowIdentity({});
    resize(820, 460);

    // The maximum is set before the value because QProgressBar ignores a value outside its range.
    // The maximum is kept between 1 and INT_MAX, and the value never exceeds it: with 1000 records
    // announced and 1200 done, the bar stands at 1000. With 0 announced the maximum is 1, since a
    // range of 0 to 0 would show Qt's endless busy bar.
    connect(&job_, &Job::ProgressReported, this, [this](const Progress& p) {
        if (closing_) return;
        progressBar_->setMaximum(int(qBound(qint64(1), p.announced, qint64(INT_MAX))));
        progressBar_->setValue(int(qMin<qint64>(p.rowsDone, progressBar_->maximum())));
        statusFile_->setText(p.fileName);
    });
    connect(&job_, &Job::Finished, this, &TOv4ZusammenfuegenForm::MergeFinished);
}

TOv4ZusammenfuegenForm::~TOv4ZusammenfuegenForm() = default;

QString TOv4ZusammenfuegenForm::Text(const char* key) const {
    return texts_.Lookup(QString::fromLatin1(key));
}

// Only creates and arranges the widgets; apart from the fixed sizes, what they show is set by
// ApplyTexts, SetStatus and ShowIdentity afterwards.
void TOv4ZusammenfuegenForm::CreateControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(8, 8, 8, 4);

    listViewDateien_ = new QTreeWidget(this);
    listViewDateien_->setObjectName(QStringLiteral("ListViewDateien"));
    listViewDateien_->setColumnCount(ColumnCount);
    listViewDateien_->setRootIsDecorated(false);
    listViewDateien_->setUniformRowHeights(true);
    listViewDateien_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listViewDateien_->setAllColumnsShowFocus(true);
    listViewDateien_->setIconSize(QSize(16, 16));
    // Drops go to the window, which takes them as added files.
    listViewDateien_->setAcceptDrops(false);
    listViewDateien_->viewport()->setAcceptDrops(false);
    listViewDateien_->header()->setStretchLastSection(true);
    // Delete removes the selected rows, as "Entfernen" does.
    listViewDateien_->installEventFilter(this);
    const int widths[ColumnCount] = {150, 130, 70, 80, 70, 90, 200};
    for (int c = 0; c < ColumnCount; ++c) listViewDateien_->setColumnWidth(c, widths[c]);
    body->addWidget(listViewDateien_, 1);

    auto* buttons = new QHBoxLayout();
    auto newButton = [this, buttons](const char* name, QStyle::StandardPixmap pixmap) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(style()->standardIcon(pixmap));
        // Push buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise
        // trigger one of them.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        buttons->addWidget(button);
        return button;
    };
    bitBtnHinzufuegen_ = newButton("BitBtnHinzufuegen", QStyle::SP_FileDialogNewFolder);
    bitBtnEntfernen_ = newButton("BitBtnEntfernen", QStyle::SP_TrashIcon);
    buttons->addStretch(1);
    bitBtnZusammenfuegen_ = newButton("BitBtnZusammenfuegen", QStyle::SP_DialogApplyButton);
    connect(bitBtnHinzufuegen_, &QPushButton::clicked, this,
            &TOv4ZusammenfuegenForm::BitBtnHinzufuegenClick);
    connect(bitBtnEntfernen_, &QPushButton::clicked, this,
            &TOv4ZusammenfuegenForm::BitBtnEntfernenClick);
    connect(bitBtnZusammenfuegen_, &QPushButton::clicked, this,
            &TOv4ZusammenfuegenForm::BitBtnZusammenfuegenClick);
    body->addLayout(buttons);

    groupBoxInfo_ = new QGroupBox(this);
    groupBoxInfo_->setObjectName(QStringLiteral("GroupBoxInfo"));
    auto* grid = new QGridLayout(groupBoxInfo_);
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(groupBoxInfo_);
        // The caption takes the name of its value label plus an underscore, such as LabelStandort_
        // beside LabelStandort, so the two names stay distinct.
        caption->setObjectName(QString::fromLatin1(InfoNames[i]) + u'_');
        infoLabels_[i] = new QLabel(groupBoxInfo_);
        infoLabels_[i]->setObjectName(QString::fromLatin1(InfoNames[i]));
        infoLabels_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, i, 0);
        grid->addWidget(infoLabels_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    body->addWidget(groupBoxInfo_);
    outer->addLayout(body, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusText_ = new QLabel(statusBar_);
    statusText_->setObjectName(QStringLiteral("StatusBarText"));
    statusText_->setMinimumWidth(120);
    progressBar_ = new QProgressBar(statusBar_);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    // Not 0 to 0, which Qt would draw as a moving busy bar while nothing runs.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    progressBar_->setFixedWidth(200);
    statusFile_ = new QLabel(statusBar_);
    statusFile_->setObjectName(QStringLiteral("StatusBarDatei"));
    statusBar_->addWidget(statusText_);
    statusBar_->addWidget(progressBar_);
    statusBar_->addWidget(statusFile_, 1);
    outer->addWidget(statusBar_);
}

void TOv4ZusammenfuegenForm::ApplyTexts() {
    TranslationApplier::Apply(this, texts_);
    QStringList headers;
    for (int c = 0; c < ColumnCount; ++c)
        headers << texts_.Text(TranslationTable::Section::Collection,
                               QStringLiteral("ListViewDateien.%1.Caption").arg(c));
    listViewDateien_->setHeaderLabels(headers);
}

QString TOv4ZusammenfuegenForm::StatusText() const {
    return statusText_->text();
}

// The column number is also the index into infoLabels_. ColAnzahl and ColPfad have no label and
// give an empty string, which also keeps the index inside the array.
QString TOv4ZusammenfuegenForm::InfoText(Column column) const {
    return column >= ColModul && column <= ColProtokoll ? infoLabels_[column]->text() : QString();
}

void TOv4ZusammenfuegenForm::SetButtons(bool add, bool remove, bool merge) {
    bitBtnHinzufuegen_->setEnabled(add);
    bitBtnEntfernen_->setEnabled(remove);
    bitBtnZusammenfuegen_->setEnabled(merge);
}

void TOv4ZusammenfuegenForm::SetStatus(const char* key) {
    statusText_->setText(Text(key));
}

// The path column of the list is where the chosen paths are kept, so its text must stay the
// unchanged full path. The order from top to bottom is the order of both the check and the merge.
QStringList TOv4ZusammenfuegenForm::Paths() const {
    QStringList paths;
    for (int row = 0; row < listViewDateien_->topLevelItemCount(); ++row)
        paths << listViewDateien_->topLevelItem(row)->text(ColPfad);
    return paths;
}

// Waits in a local event loop, so the window keeps painting and can be closed meanwhile. Returns
// false once the window is closing, and the caller must then stop. Clicks and drops are also
// delivered here, so the caller has to set busy_ beforehand. With 0 ms no loop runs.
bool TOv4ZusammenfuegenForm::Pause(int ms) {
    if (ms > 0 && !closing_) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !closing_;
}

void TOv4ZusammenfuegenForm::BitBtnHinzufuegenClick() {
    if (busy_) return;
    FileDialog::Request request;
    request.name = QStringLiteral("OpenDialog");
    request.mode = FileDialog::Mode::OpenSeveral;
    const QStringList paths = Paths();
    // The dialog opens in the folder of the last listed file; with an empty list the folder is
    // left unset.
    if (!paths.isEmpty()) request.folder = QFileInfo(paths.last()).absolutePath();
    const QStringList chosen = FileDialog::Ask(this, texts_, request);
    if (chosen.isEmpty()) return;
    AddFiles(chosen);
}

void TOv4ZusammenfuegenForm::AddFiles(const QStringList& paths) {
    if (busy_) return;
    SetButtons(false, false, false);
    for (const QString& path : paths) {
        // The list is read again for every path, so a duplicate within the same selection is
        // skipped too. Paths are compared as plain text: two spellings of one file count as two
        // files.
        if (Paths().contains(path)) continue;
        // Only ".ov4" exactly: the merge reads the current format only.
        if (!path.endsWith(QLatin1String(".ov4"), Qt::CaseSensitive)) continue;
        auto* item = new QTreeWidgetItem(listViewDateien_);
        item->setText(ColPfad, path);
        item->setIcon(ColModul, MergeStateIcon::For(MergeFileState::Added));
        item->setData(ColModul, StateRole, int(MergeFileState::Added));
    }
    // The whole list is checked again, not just the new rows, because the result for a file
    // depends on the files before it.
    RunCheck();
    // The window may have been closed during the check; the buttons then stay disabled.
    if (closing_) return;
    SetButtons(true, true, check_.faultyCount == 0);
}

void TOv4ZusammenfuegenForm::BitBtnEntfernenClick() {
    if (busy_) return;
    SetButtons(false, false, false);
    // selectedItems returns a list of its own, and deleting an item takes it out of the tree, so
    // the rows can be deleted while going through it. The full check that follows is needed
    // because the first file, against which the others are compared, may be among those removed.
    qDeleteAll(listViewDateien_->selectedItems());
    RunCheck();
    if (closing_) return;
    SetButtons(true, true, check_.faultyCount == 0);
}

// The row must be the file's index in check_.files, which holds as long as RunCheck goes through
// the list from the top. Every cell except the path is overwritten, so nothing of an earlier check
// remains.
void TOv4ZusammenfuegenForm::ShowFile(int row, const MergeFileInfo& file) {
    QTreeWidgetItem* item = listViewDateien_->topLevelItem(row);
    item->setIcon(ColModul, MergeStateIcon::For(file.state));
    item->setData(ColModul, StateRole, int(file.state));
    item->setText(ColModul, file.moduleName);
    item->setText(ColStandort, file.location);
    item->setText(ColVersion, file.version);
    item->setText(ColOVVersion, file.ovVersion);
    item->setText(ColProtokoll, file.protocol);
    // A file without a known record count gets an empty cell, which is different from a count of
    // 0.
    item->setText(ColAnzahl, file.announced ? Formats::FormatInteger(*file.announced) : QString());
    item->setTextAlignment(ColAnzahl, Qt::AlignRight | Qt::AlignVCenter);
    // An empty reason also clears the tooltip left by an earlier check.
    const QString why = file.faultKey.isEmpty() ? QString() : texts_.Lookup(file.faultKey);
    for (int c = 0; c < ColumnCount; ++c) item->setToolTip(c, why);
}

QString TOv4ZusammenfuegenForm::BlockText() const {
    QStringList lines;
    // Both values go into a single arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    for (const MergeFileInfo& file : check_.files)
        if (file.state == MergeFileState::Faulty)
            lines << Text("strGesperrt")
                         .arg(QFileInfo(file.path).fileName(), texts_.Lookup(file.faultKey));
    return lines.join(u'\n');
}

// Puts the file list inside the translated message, which is split at its first line break. "A\nB"
// becomes A, a blank line, the first file, the differing files, a blank line and B.
QString TOv4ZusammenfuegenForm::DifferencesQuestion() const {
    auto describe = [](const MergeFileInfo& file) {
        return QStringLiteral("%1 (%2, %3)")
            .arg(QFileInfo(file.path).fileName(), file.moduleName, file.location);
    };
    const QString message = Text("strMsg_3");
    // Without a line break this is -1: left(-1) then returns the whole message, and the closing
    // part is left out.
    const qsizetype split = message.indexOf(u'\n');
    QStringList lines = {message.left(split), QString()};
    if (!check_.files.isEmpty()) lines << Text("strAbweichend").arg(describe(check_.files.first()));
    for (const MergeFileInfo& file : check_.files)
        if (file.state == MergeFileState::Differs) lines << describe(file);
    if (split >= 0) lines << QString() << message.mid(split + 1);
    return lines.join(u'\n');
}

// An empty identity, as passed before a check, shows the text for unknown in all five labels.
void TOv4ZusammenfuegenForm::ShowIdentity(const ModuleIdentity& identity) {
    const QString values[5] = {identity.ModuleName, identity.Location, identity.FirmwareVersion,
                               identity.ProgramVersion, identity.ProtocolVersion};
    for (int i = 0; i < 5; ++i)
        infoLabels_[i]->setText(values[i].isEmpty() ? Text("strUnknown") : values[i]);
}

// Starts from an empty check_ and feeds it the files one by one, showing each result at once.
// Callers disable the buttons first and must test closing_ afterwards, because the window can be
// closed during the message boxes and pauses in here.
void TOv4ZusammenfuegenForm::RunCheck() {
    busy_ = true;
    SetStatus("strStatusBar_2");
    check_ = MergeCheck{};
    progressBar_->setValue(0);
    ShowIdentity({});
    const QStringList paths = Paths();
    progressBar_->setMaximum(qMax(1, int(paths.size())));
    for (int row = 0; row < paths.size(); ++row) {
        CheckMergeFile(check_, paths[row]);
        // The reference stays valid through the message box and the pause below, because busy_
        // keeps another check from changing check_.files.
        const MergeFileInfo& file = check_.files.last();
        ShowFile(row, file);
        if (!file.messageKey.isEmpty())
            MessageDialog::ShowKeys(this, texts_, QMessageBox::Critical,
                                    QStringLiteral("strCaption_1"), file.messageKey);
        // A faulty file neither moves the bar nor pauses: with five files and one of them faulty,
        // the bar ends at 4 of 5.
        if (file.state == MergeFileState::Faulty) continue;
        progressBar_->setValue(progressBar_->value() + 1);
        if (!Pause(stepPause_)) break;
    }
    if (closing_) {
        busy_ = false;
        return;
    }
    progressBar_->setValue(0);
    ShowIdentity(check_.identity);
    // A faulty file blocks the merge: the status text and the button's tooltip say which and why.
    const QString block = BlockText();
    bitBtnZusammenfuegen_->setToolTip(block);
    // The status bar has room for one line, so it names only the first faulty file; the tooltip
    // lists them all.
    if (block.isEmpty())
        SetStatus("strStatusBar_1");
    else
        statusText_->setText(block.section(u'\n', 0, 0));
    busy_ = false;
}

// Checks the files once more, since they may have changed on disk after the last check. Faulty
// files end the attempt; differing files need a Yes; the owner is asked last, so its question
// comes only when the merge would otherwise go ahead. Until StartMerge the session's table is
// untouched, and every earlier return leaves the list as it is.
void TOv4ZusammenfuegenForm::BitBtnZusammenfuegenClick() {
    if (busy_ || listViewDateien_->topLevelItemCount() == 0) return;
    SetButtons(false, false, false);
    RunCheck();
    if (closing_) return;
    if (check_.faultyCount > 0) {
        SetButtons(true, true, false);
        return;
    }
    if (check_.differenceCount > 0 &&
        MessageDialog::Show(this, texts_, QMessageBox::Question, Text("strCaption_2"),
                            DifferencesQuestion(),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        SetButtons(true, true, true);
        return;
    }
    if (closing_) return;
    // Without a callback the table may be emptied unasked.
    if (mayEmpty_ && !mayEmpty_()) {
        SetButtons(true, true, true);
        return;
    }
    if (closing_) return;
    StartMerge();
}

// Sets busy_ for the rest of the window's life: MergeFinished ends in Finish, so no further action
// follows a merge. The signal must go out before Clear, while the rows that views refer to still
// exist.
void TOv4ZusammenfuegenForm::StartMerge() {
    busy_ = true;
    Q_EMIT TableEmptying();
    session_.MemData().Clear();
    SetStatus("strStatusBar_3");

    // The worker must not touch widgets, so paths, texts and protocol version are copied into the
    // job. The table is passed by pointer and result_ is written directly; neither may be used on
    // this thread until the job has ended.
    const QStringList paths = Paths();
    LogTable* table = &session_.MemData();
    const TranslationTable texts = logTexts_;
    const QString protocolVersion = check_.identity.ProtocolVersion;
    job_.SetDelay(stepPause_);
    job_.Start([this, paths, table, texts, protocolVersion] {
        MergeOptions options;
        options.stop = &job_.Stop();
        // The level for Temperatur and Luftfeuchte follows the merged protocol version, as
        // loading a file derives it.
        options.protocolVersion = protocolVersion;
        options.progress = [this](const Progress& p) { job_.Report(p); };
        result_ = MergeLogFiles(paths, *table, texts, options);
    });
}

// Runs on the GUI thread's side of the job. If Finish was already called, it has waited for the
// worker itself and there is nothing left to do; otherwise Wait makes sure the worker has ended
// before result_ is read.
void TOv4ZusammenfuegenForm::MergeFinished() {
    if (closing_) return;
    job_.Wait();
    progressBar_->setValue(0);
    statusFile_->clear();
    switch (result_.outcome) {
        case MergeOutcome::Complete: {
            SetStatus("strStatusBar_4");
            if (result_.HasErrors()) {
                TOv4ZusammenfuegenFehlerBerichtForm report(session_, result_.report, this);
                report.exec();
            }
            // A reference into the session, so the assignments take effect there. Five values come
            // from the check, while the protocol level is the one the merge determined.
            ModuleIdentity& identity = session_.Identity();
            identity.ModuleName = check_.identity.ModuleName;
            identity.Location = check_.identity.Location;
            identity.FirmwareVersion = check_.identity.FirmwareVersion;
            identity.ProgramVersion = check_.identity.ProgramVersion;
            identity.ProtocolVersion = check_.identity.ProtocolVersion;
            identity.ProtocolLevel = result_.protocolLevel;
            merged_ = true;
            break;
        }
        // The table was emptied before the merge began, so a failure does not bring the earlier
        // rows back. As merged_ stays false, the dialog ends as rejected.
        case MergeOutcome::CannotOpen:
            MessageDialog::Show(
                this, texts_, QMessageBox::Critical, Text("strCaption_1"),
                Text("strMsg_1") + QStringLiteral("\n[") + result_.failedPath + u']');
            break;
        case MergeOutcome::ChecksumError:
            MessageDialog::ShowKeys(this, texts_, QMessageBox::Critical,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strMsg_2"));
            break;
        case MergeOutcome::Cancelled:
            break;
    }
    Finish();
}

// The single way out of the window. closing_ is set before waiting, so that progress or a finish
// message arriving late is ignored and a second call returns at once.
void TOv4ZusammenfuegenForm::Finish() {
    if (closing_) return;
    closing_ = true;
    // Closing stops a running merge and waits for it; the table then stays empty.
    job_.StopAndWait();
    QDialog::done(merged_ ? QDialog::Accepted : QDialog::Rejected);
}

void TOv4ZusammenfuegenForm::closeEvent(QCloseEvent* event) {
    // The event is refused because Finish ends the dialog itself through QDialog::done, with a
    // result that depends on merged_.
    event->ignore();
    Finish();
}

// Escape arrives here. Going through Finish stops a running merge and still returns Accepted when
// one has completed.
void TOv4ZusammenfuegenForm::reject() {
    Finish();
}

// Receives the list's events through the filter installed in CreateControls. Delete is swallowed
// even while removing is disabled, so the list never handles it.
bool TOv4ZusammenfuegenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listViewDateien_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (bitBtnEntfernen_->isEnabled()) BitBtnEntfernenClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TOv4ZusammenfuegenForm::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only after the drag was accepted here, so other content is turned away
    // early.
    if (!busy_ && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TOv4ZusammenfuegenForm::dropEvent(QDropEvent* event) {
    // The paths are copied out now because the mime data belongs to the drag and is gone when the
    // timer fires. busy_ is tested again, as the state may have changed since the drag entered.
    const QStringList paths = DroppedFiles(event->mimeData());
    if (busy_ || paths.isEmpty()) return;
    event->acceptProposedAction();
    // The drop must end before the check shows any message box.
    QTimer::singleShot(0, this, [this, paths] { AddFiles(paths); });
}
