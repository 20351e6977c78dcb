#pragma once
// "Daten werden ausgelesen...": runs the event-log readout of the main window's date range on a
// worker thread, shows elapsed time, record count and the last day read, and ends the readout
// on "Abbrechen" (abort command on TCP at once) or the close box (no abort command). A lost
// connection is reported exactly once, after the unknown-protocol message when that was the
// cause; the window closes only once.
#include <memory>

#include "core/app/ModuleIdentity.h"
#include "core/module/ReadoutTypes.h"
#include "gui/widgets/ProgressFormBase.h"

class EventLogReadout;
class TMainForm;
class WorkerThread;

class TDatenAuslesenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    explicit TDatenAuslesenProgressForm(TMainForm* mainForm);
    ~TDatenAuslesenProgressForm() override;

    // The worker's progress: count of rows and the date text of the last day read.
    void ShowProgress(int count, const QString& dateText);
    // Stops timer and animation, shows the connection-lost message and closes; only once, and
    // not at all when the window is already closing because the user cancelled.
    void ReportConnectionLost();
    ReadoutResult Result() const { return result_; }
    int ConnectionLostReports() const { return connectionLostReports_; }

protected:
    void CancelClick() override;
    void OnClosing() override;

private:
    void JobFinished();

    TMainForm* mainForm_;
    ModuleIdentity identity_;
    std::unique_ptr<EventLogReadout> readout_;
    std::unique_ptr<WorkerThread> thread_;
    ReadoutResult result_ = ReadoutResult::Cancelled;
    int connectionLostReports_ = 0;
    bool finished_ = false;
    bool showingInitMessage_ = false;
    bool finishPending_ = false;
};
