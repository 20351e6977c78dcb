#include "gui/report/TBerichtProgressForm.h"

#include <QMetaObject>

#include "gui/widgets/WorkerThread.h"

TBerichtProgressForm::TBerichtProgressForm(const QString& language, Work work, QWidget* parent)
    : ProgressFormBase(QStringLiteral("TBerichtProgressForm"), language,
                       Layout{true, true, "BitBtnAbbrechen"}, parent),
      work_(std::move(work)) {}

TBerichtProgressForm::~TBerichtProgressForm() {
    cancel_.Request();
    if (thread_) thread_->wait();
}

ReportOutcome TBerichtProgressForm::Run(int quietMs) {
    ReportJob job;
    job.cancel = &cancel_;
    job.progress = [this](const ::ReportProgress& p) {
        // At most a few hundred updates, whatever the page count.
        const qsizetype step = std::max<qsizetype>(1, p.total / 200);
        if (p.done != p.total && p.done % step != 0 && p.stage == ::ReportProgress::Stage::Pages)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, stage = int(p.stage), done = qint64(p.done), total = qint64(p.total)] {
                ShowStep(stage, done, total);
            },
            Qt::QueuedConnection);
    };
    thread_ = std::make_unique<WorkerThread>([this, job] { outcome_ = work_(job); }, nullptr);
    connect(
        thread_.get(), &QThread::finished, this, [this] { CloseOnce(); }, Qt::QueuedConnection);
    thread_->StartIdle();
    if (!thread_->wait(quietMs)) exec();
    thread_->wait();
    return outcome_;
}

void TBerichtProgressForm::ShowStep(int stage, qint64 done, qint64 total) {
    if (IsClosing()) return;
    if (stage != shownStage_) {
        shownStage_ = stage;
        SetDate(Texts().Lookup(stage == int(::ReportProgress::Stage::Layout)
                                   ? QStringLiteral("strSchritt_1")
                                   : QStringLiteral("strSchritt_2")));
    }
    if (stage == int(::ReportProgress::Stage::Pages)) SetCount(done);
    const int scale = total > 1000000 ? int(total / 1000000) + 1 : 1;
    SetProgressMaximum(int(total / scale));
    SetProgressValue(int(done / scale));
}

void TBerichtProgressForm::CancelClick() {
    cancel_.Request();
    CloseOnce();
}

void TBerichtProgressForm::OnClosing() {
    // The worker ends before the next page; the window waits for it so that the outcome and
    // the files are settled when Run() returns.
    if (thread_ && thread_->isRunning()) {
        cancel_.Request();  // the close box stops the job as "Abbrechen" does
        thread_->WaitResponsive();
    }
}
