#include "gui/report/TBerichtProgressForm.h"

TBerichtProgressForm::TBerichtProgressForm(const QString& language, Work work, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TBerichtProgressForm"), language,
                       Layout{true, true, "BitBtnAbbrechen"}, parent),
      work_(std::move(work)) {}

TBerichtProgressForm::~TBerichtProgressForm() {
    // The work writes outcome_: it must have ended before the members go.
    StopJobBlocking();
}

ReportOutcome TBerichtProgressForm::Run(int quietMs) {
    ReportJob job;
    job.stop = &Stop();
    job.progress = [this](const Progress& p) {
        // At most a few hundred updates, whatever the page count.
        const qint64 step = std::max<qint64>(1, p.announced / 200);
        if (p.rowsDone != p.announced && p.rowsDone % step != 0 && p.pass == PagesPass) return;
        ReportProgress(p);
    };
    // Closing the window ("Abbrechen", the close box) stops the job before the next page and
    // waits for it, so that the outcome and the files are settled when Run() returns.
    StartJob([this, job] { outcome_ = work_(job); });
    ShowAfter(quietMs);
    return outcome_;
}

void TBerichtProgressForm::ShowProgress(const Progress& progress) {
    if (IsClosing()) return;
    if (progress.pass != shownStage_) {
        shownStage_ = progress.pass;
        SetDate(Texts().Lookup(progress.pass == LayoutPass ? QStringLiteral("strSchritt_1")
                                                           : QStringLiteral("strSchritt_2")));
    }
    if (progress.pass == PagesPass) SetCount(progress.rowsDone);
    const qint64 total = progress.announced;
    const int scale = total > 1000000 ? int(total / 1000000) + 1 : 1;
    SetProgressMaximum(int(total / scale));
    SetProgressValue(int(progress.rowsDone / scale));
}
