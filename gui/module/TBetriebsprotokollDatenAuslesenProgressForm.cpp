#include "gui/module/TBetriebsprotokollDatenAuslesenProgressForm.h"

#include <QMessageBox>

#include "gui/widgets/MessageDialog.h"

TBetriebsprotokollDatenAuslesenProgressForm::TBetriebsprotokollDatenAuslesenProgressForm(
    const ReadoutOptions& options, QList<TBetriebsprotokoll>& entries,
    OperatingLogModuleDetails& details, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TBetriebsprotokollDatenAuslesenProgressForm"),
                       options.Language, Layout{true, false, "BitBtnAbbrechen", true}, parent) {
    SetRange(options.From, options.To);
    ReadoutOptions stoppable = options;
    stoppable.Stop = &Stop();
    readout_ = std::make_unique<OperatingLogReadout>(stoppable, entries, details);
    connect(
        readout_.get(), &OperatingLogReadout::ProgressReported, this,
        [this](const Progress& progress) {
            if (!IsClosing()) ShowProgress(progress);
        },
        Qt::QueuedConnection);
    connect(
        readout_.get(), &OperatingLogReadout::EntryCountChanged, this,
        [this](int count) {
            if (entryCount_) entryCount_(count);
        },
        Qt::QueuedConnection);
    connect(
        readout_.get(), &OperatingLogReadout::LinkInitFailed, this,
        [this](const QString& message) { QMessageBox::warning(this, QString(), message); },
        Qt::QueuedConnection);
    OperatingLogReadout* readout = readout_.get();
    // result_ is read only after the job has ended.
    StartJob([this, readout] { result_ = readout->Run(); });
}

TBetriebsprotokollDatenAuslesenProgressForm::~TBetriebsprotokollDatenAuslesenProgressForm() {
    // The job uses the readout; it must have ended before the readout goes.
    StopJobBlocking();
}

void TBetriebsprotokollDatenAuslesenProgressForm::ReportConnectionLost() {
    if (IsClosing() || reported_) return;
    reported_ = true;
    StopTimerAndAnimation();
    MessageDialog::ShowKeys(this, Texts(), QMessageBox::Warning, QStringLiteral("strCaption_1"),
                            QStringLiteral("strMsg_1"));
    CloseOnce();
}

void TBetriebsprotokollDatenAuslesenProgressForm::CancelClick() {
    Stop().Request(StopRequest::Kind::Abort);  // "102#$182" at once, even while the worker waits
    CloseOnce();
}

void TBetriebsprotokollDatenAuslesenProgressForm::OnClosing() {
    // The window's list is the worker's: it must have let go of it before the window goes on.
    StopJob();
    JobFinished();
}

void TBetriebsprotokollDatenAuslesenProgressForm::JobFinished() {
    if (finished_) return;
    StopJob();  // Run() has returned; only the thread's own ending is left
    finished_ = true;
    if (IsClosing()) return;
    if (result_ == ReadoutResult::ConnectionLost) {
        ReportConnectionLost();
        return;
    }
    CloseOnce();
}
