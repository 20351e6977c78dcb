#pragma once
// "Protokoll speichern": writes every row of the main window's table to SaveFileName on a
// worker thread, shows count, date and a progress bar. "Abbrechen" stops the job and leaves no
// file; a complete save stays visible for a second with the full progress shown.
#include <memory>

#include "core/app/CancelFlag.h"
#include "core/logfile/LogFileWriter.h"
#include "gui/widgets/ProgressFormBase.h"

class TMainForm;
class WorkerThread;

class TSpeichernProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    explicit TSpeichernProgressForm(TMainForm* mainForm);
    ~TSpeichernProgressForm() override;
    const SaveResult& Result() const { return result_; }

Q_SIGNALS:
    void ProgressReported(qint64 rowsDone, const QString& dateText);

protected:
    void OnClosing() override;

private:
    void JobFinished();

    CancelFlag cancel_;
    SaveResult result_;
    std::unique_ptr<WorkerThread> thread_;
};
