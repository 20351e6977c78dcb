#pragma once
// "Protokoll laden": loads LoadFileName of the main window into its emptied table on a worker
// thread, shows count, date and a progress bar, and cancels on "Abbrechen" or the close box
// (a cancelled load leaves the table empty).
#include <memory>

#include "core/app/CancelFlag.h"
#include "core/app/ModuleIdentity.h"
#include "core/logfile/LogFileReader.h"
#include "gui/widgets/ProgressFormBase.h"

class TMainForm;
class WorkerThread;

class TOeffnenProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    explicit TOeffnenProgressForm(TMainForm* mainForm);
    ~TOeffnenProgressForm() override;
    const LoadResult& Result() const { return result_; }

Q_SIGNALS:
    void ProgressReported(qint64 rowsDone, qint64 announced, const QString& dateText);
    void IdentityRead(const ModuleIdentity& identity);

protected:
    void OnClosing() override;

private:
    void JobFinished();

    TMainForm* mainForm_;
    CancelFlag cancel_;
    ModuleIdentity identity_;
    LoadResult result_;
    std::unique_ptr<WorkerThread> thread_;
};
