#pragma once
// "Daten werden ausgelesen...": runs the event-log readout of a date range into the session's
// table on a worker thread, shows elapsed time, record count and the last day read, and ends
// the readout on "Abbrechen" (abort command on TCP at once) or the close box (no abort
// command). A lost connection is reported exactly once, after the unknown-protocol message when
// that was the cause; the window closes only once. Identity and raw lists go into the session.
#include <QDate>
#include <memory>

#include "core/log/ModuleIdentity.h"
#include "core/module/ReadoutTypes.h"
#include "gui/widgets/ProgressFormBase.h"

class EventLogReadout;
class Session;

class TDatenAuslesenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    TDatenAuslesenProgressForm(Session& session, const QDate& from, const QDate& to,
                               QWidget* parent);
    ~TDatenAuslesenProgressForm() override;

    // Stops timer and animation, shows the connection-lost message and closes; only once, and
    // not at all when the window is already closing because the user cancelled.
    void ReportConnectionLost();
    ReadoutResult Result() const { return result_; }
    int ConnectionLostReports() const { return connectionLostReports_; }

Q_SIGNALS:
    // The identification built the header line above the grid.
    void HeaderLineChanged(const QString& headerLine);

protected:
    void CancelClick() override;
    void OnClosing() override;
    void JobFinished() override;

private:
    void Finish();

    Session& session_;
    ModuleIdentity identity_;
    std::unique_ptr<EventLogReadout> readout_;
    ReadoutResult result_ = ReadoutResult::Cancelled;
    int connectionLostReports_ = 0;
    bool finished_ = false;
    bool showingInitMessage_ = false;
    bool finishPending_ = false;
};
