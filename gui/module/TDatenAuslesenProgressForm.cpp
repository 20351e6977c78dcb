#include "gui/module/TDatenAuslesenProgressForm.h"

#include <QDir>

#include "core/app/ProgramDir.h"
#include "core/module/EventLogReadout.h"
#include "gui/app/MainForm.h"
#include "gui/widgets/MessageDialog.h"
#include "gui/widgets/WorkerThread.h"

TDatenAuslesenProgressForm::TDatenAuslesenProgressForm(TMainForm* mainForm)
    : ProgressFormBase(QStringLiteral("TDatenAuslesenProgressForm"), mainForm->Language(),
                       Layout{true, false, "BitBtnAbbrechen"}, mainForm),
      mainForm_(mainForm),
      identity_(mainForm->Identity()) {
    ReadoutOptions options;
    options.Settings = mainForm->Settings();
    options.From = mainForm->DatumVon();
    options.To = mainForm->DatumBis();
    options.DebugMode = mainForm->DebugMode();
    options.RawMode = mainForm->RawMode();
    options.DebugFilePath = QDir(ProgramDir()).filePath(QStringLiteral("DebugFile.txt"));
    options.Language = mainForm->Language();
    mainForm->RawRecordLines().clear();
    mainForm->RawTraceLines().clear();

    readout_ = std::make_unique<EventLogReadout>(options, mainForm->MemData(), identity_);
    connect(readout_.get(), &EventLogReadout::Progress, this,
            &TDatenAuslesenProgressForm::ShowProgress, Qt::QueuedConnection);
    connect(
        readout_.get(), &EventLogReadout::HeaderLineChanged, this,
        [this](const QString& line) {
            if (!IsClosing()) mainForm_->ShowHeaderLine(line);
        },
        Qt::QueuedConnection);
    connect(
        readout_.get(), &EventLogReadout::LinkInitFailed, this,
        [this](const QString& message) {
            // The readout goes on and fails on connect; its end waits for this box.
            showingInitMessage_ = true;
            QMessageBox::warning(this, QString(), message);
            showingInitMessage_ = false;
            if (finishPending_) JobFinished();
        },
        Qt::QueuedConnection);

    EventLogReadout* readout = readout_.get();
    thread_ = std::make_unique<WorkerThread>([readout] { readout->Run(); }, nullptr);
    connect(thread_.get(), &QThread::finished, this, &TDatenAuslesenProgressForm::JobFinished,
            Qt::QueuedConnection);
    thread_->StartIdle();
}

TDatenAuslesenProgressForm::~TDatenAuslesenProgressForm() {
    readout_->Stop();
    thread_->wait();
}

void TDatenAuslesenProgressForm::ShowProgress(int count, const QString& dateText) {
    if (IsClosing()) return;
    SetCount(count);
    SetDate(dateText);
}

void TDatenAuslesenProgressForm::ReportConnectionLost() {
    if (IsClosing() || connectionLostReports_ > 0) return;
    ++connectionLostReports_;
    StopTimerAndAnimation();
    MessageDialog::ShowKeys(this, Texts(), QMessageBox::Warning, QStringLiteral("strCaption_1"),
                            QStringLiteral("strMsg_1"));
    CloseOnce();
}

void TDatenAuslesenProgressForm::CancelClick() {
    // On TCP the abort command goes out at once, even while the worker waits for a reply.
    if (mainForm_->Settings().KomAktiv == QLatin1String("tcp"))
        readout_->Abort();
    else
        readout_->Stop();
    CloseOnce();
}

void TDatenAuslesenProgressForm::OnClosing() {
    readout_->Stop();
    // The main window attaches its grid again when this window is gone, so the worker must
    // have left the table by then; it ends within one read slice after the stop request.
    thread_->WaitResponsive();
    JobFinished();
}

void TDatenAuslesenProgressForm::JobFinished() {
    if (finished_) return;
    finishPending_ = showingInitMessage_ && !IsClosing();
    if (finishPending_) return;
    thread_->wait();  // Run() has returned; only the thread's own ending is left
    finished_ = true;
    result_ = readout_->Result();
    mainForm_->Identity() = identity_;
    mainForm_->RawRecordLines() = readout_->RawRecordLines();
    mainForm_->RawTraceLines() = readout_->RawTraceLines();
    if (IsClosing()) return;  // cancelled by the user: nothing more to say
    switch (result_) {
        case ReadoutResult::UnknownProtocol:
            StopTimerAndAnimation();
            MessageDialog::ShowKeys(this, Texts(), QMessageBox::Warning,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strMsg_2"));
            ReportConnectionLost();
            return;
        case ReadoutResult::ConnectionLost:
            ReportConnectionLost();
            return;
        case ReadoutResult::RowLimit:
            StopTimerAndAnimation();
            MessageDialog::ShowKeys(this, Texts(), QMessageBox::Warning,
                                    QStringLiteral("strCaption_1"), QStringLiteral("strRowLimit"));
            CloseOnce();
            return;
        case ReadoutResult::Finished:
        case ReadoutResult::Cancelled:
            CloseOnce();
            return;
    }
}
