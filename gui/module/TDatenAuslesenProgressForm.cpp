#include "gui/module/TDatenAuslesenProgressForm.h"

#include <QDir>

#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/module/EventLogReadout.h"
#include "gui/module/LinkFailureText.h"
#include "gui/widgets/MessageDialog.h"

TDatenAuslesenProgressForm::TDatenAuslesenProgressForm(Session& session, const QDate& from,
                                                       const QDate& to, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TDatenAuslesenProgressForm"), session.Language(),
                       Layout{true, false, "BitBtnAbbrechen", true}, parent),
      session_(session),
      identity_(session.Identity()) {
    SetRange(from, to);
    ReadoutOptions options;
    options.Settings = session.Settings();
    options.From = from;
    options.To = to;
    options.DebugMode = session.DebugMode();
    options.RawMode = session.RawMode();
    options.DebugFilePath = QDir(ProgramDir()).filePath(QStringLiteral("DebugFile.txt"));
    options.Language = session.Language();
    options.Stop = &Stop();
    session.RawRecordLines().clear();
    session.RawTraceLines().clear();

    readout_ = std::make_unique<EventLogReadout>(options, session.MemData(), identity_);
    connect(readout_.get(), &EventLogReadout::ProgressReported, this,
            &TDatenAuslesenProgressForm::ShowProgress, Qt::QueuedConnection);
    connect(
        readout_.get(), &EventLogReadout::HeaderLineChanged, this,
        [this](const QString& line) {
            if (!IsClosing()) Q_EMIT HeaderLineChanged(line);
        },
        Qt::QueuedConnection);
    connect(
        readout_.get(), &EventLogReadout::LinkInitFailed, this,
        [this](const QString& message, LinkFailure reason) {
            // The readout goes on and fails on connect; its end waits for this box. The fixed
            // message stays as it is; why it came shows below it in the user's language.
            showingInitMessage_ = true;
            MessageDialog::Show(this, Texts(), QMessageBox::Warning, QString(), message,
                                QMessageBox::Ok,
                                LinkFailureText(Texts(), reason, session_.Settings()));
            showingInitMessage_ = false;
            if (finishPending_) Finish();
        },
        Qt::QueuedConnection);
    connect(
        readout_.get(), &EventLogReadout::SilenceReported, this,
        [this](int attempt, int attempts) {
            SetNotice(
                attempt == 0
                    ? QString()
                    : Texts().Lookup(QStringLiteral("strKeineAntwort")).arg(attempt).arg(attempts));
        },
        Qt::QueuedConnection);

    EventLogReadout* readout = readout_.get();
    StartJob([readout] { readout->Run(); });
}

TDatenAuslesenProgressForm::~TDatenAuslesenProgressForm() {
    // The job uses the readout; it must have ended before the readout goes.
    StopJobBlocking();
}

void TDatenAuslesenProgressForm::ReportConnectionLost() {
    if (IsClosing() || connectionLostReports_ > 0) return;
    ++connectionLostReports_;
    StopTimerAndAnimation();
    // The reason is known once the readout has ended.
    const QString reason =
        finished_ ? LinkFailureText(Texts(), readout_->Failure(), session_.Settings()) : QString();
    MessageDialog::Show(this, Texts(), QMessageBox::Warning,
                        Texts().Lookup(QStringLiteral("strCaption_1")),
                        Texts().Lookup(QStringLiteral("strMsg_1")), QMessageBox::Ok, reason);
    CloseOnce();
}

void TDatenAuslesenProgressForm::CancelClick() {
    // On TCP the abort command goes out at once, even while the worker waits for a reply.
    Stop().Request(session_.Settings().KomAktiv == QLatin1String("tcp") ? StopRequest::Kind::Abort
                                                                        : StopRequest::Kind::Quiet);
    CloseOnce();
}

void TDatenAuslesenProgressForm::OnClosing() {
    // The owner attaches its grid again when this window is gone, so the worker must have left
    // the table by then; it ends within one read slice after the stop request.
    StopJob();
    Finish();
}

void TDatenAuslesenProgressForm::JobFinished() {
    Finish();
}

void TDatenAuslesenProgressForm::Finish() {
    if (finished_) return;
    finishPending_ = showingInitMessage_ && !IsClosing();
    if (finishPending_) return;
    StopJob();  // Run() has returned; only the thread's own ending is left
    finished_ = true;
    result_ = readout_->Result();
    session_.Identity() = identity_;
    session_.RawRecordLines() = readout_->RawRecordLines();
    session_.RawTraceLines() = readout_->RawTraceLines();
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
