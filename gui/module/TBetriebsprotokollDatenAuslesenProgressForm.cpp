#include "gui/module/TBetriebsprotokollDatenAuslesenProgressForm.h"

#include <QMessageBox>

#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/WorkerThread.h"

TBetriebsprotokollDatenAuslesenProgressForm::TBetriebsprotokollDatenAuslesenProgressForm(
    const ReadoutOptions& options, QList<TBetriebsprotokoll>& entries,
    OperatingLogModuleDetails& details, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TBetriebsprotokollDatenAuslesenProgressForm"),
                       options.Language, Layout{true, false, "BitBtnAbbrechen"}, parent) {
    readout_ = std::make_unique<OperatingLogReadout>(options, entries, details);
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
    // result_ is read only after the thread has ended.
    thread_ =
        std::make_unique<WorkerThread>([this, readout] { result_ = readout->Run(); }, nullptr);
    connect(thread_.get(), &QThread::finished, this,
            &TBetriebsprotokollDatenAuslesenProgressForm::JobFinished, Qt::QueuedConnection);
    thread_->StartLowest();
}

TBetriebsprotokollDatenAuslesenProgressForm::~TBetriebsprotokollDatenAuslesenProgressForm() {
    readout_->Stop();
    thread_->wait();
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
    readout_->Abort();  // "102#$182" at once, even while the worker waits for a reply
    CloseOnce();
}

void TBetriebsprotokollDatenAuslesenProgressForm::OnClosing() {
    readout_->Stop();
    // The window's list is the worker's: it must have let go of it before the window goes on.
    thread_->WaitResponsive();
    JobFinished();
}

void TBetriebsprotokollDatenAuslesenProgressForm::JobFinished() {
    if (finished_) return;
    thread_->wait();
    finished_ = true;
    if (IsClosing()) return;
    if (result_ == ReadoutResult::ConnectionLost) {
        ReportConnectionLost();
        return;
    }
    CloseOnce();
}
