#pragma once
// "Bericht wird erstellt...": runs one report output (printer, PDF, HTML) on a worker thread,
// shows the step (laying out, writing pages), the pages written and a progress bar; "Abbrechen"
// stops it before the next page. Shown only when the job takes longer than a moment.
#include <functional>

#include "core/report/ReportOutput.h"
#include "gui/widgets/ProgressFormBase.h"

class TBerichtProgressForm : public ProgressFormBase {
    Q_OBJECT
public:
    using Work = std::function<ReportOutcome(const ReportJob& job)>;
    TBerichtProgressForm(const QString& language, Work work, QWidget* parent);
    ~TBerichtProgressForm() override;

    // Runs the work; the window shows when it takes longer than `quietMs`.
    ReportOutcome Run(int quietMs = 300);

protected:
    void ShowProgress(const Progress& progress) override;
    void JobFinished() override { CloseOnce(); }

private:
    Work work_;
    ReportOutcome outcome_ = ReportOutcome::Cancelled;
    int shownStage_ = -1;
};
