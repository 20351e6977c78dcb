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
    job.progress = [this](const Progress& p) {
        // At most a few hundred updates, whatever the page count.
        const qint64 step = std::max<qint64>(1, p.announced / 200);
        if (p.rowsDone != p.announced && p.rowsDone % step != 0 && p.pass == PagesPass) return;
        QMetaObject::invokeMethod(
            this, [this, p] { ShowStep(p.pass, p.rowsDone, p.announced); }, Qt::QueuedConnection);
    };
    thread_ = std::make_unique<WorkerThread>([this, job] { outcome_ = work_(job); }, nullptr);
    connect(
        thread_.get(), &QThread::finished, this, [this] { CloseOnce(); }, Qt::QueuedConnection);
    thread_->StartLowest();
    if (!thread_->wait(quietMs)) exec();
    thread_->wait();
    return outcome_;
}

void TBerichtProgressForm::ShowStep(int stage, qint64 done, qint64 total) {
    if (IsClosing()) return;
    if (stage != shownStage_) {
        shownStage_ = stage;
        SetDate(Texts().Lookup(stage == LayoutPass ? QStringLiteral("strSchritt_1")
                                                   : QStringLiteral("strSchritt_2")));
    }
    if (stage == PagesPass) SetCount(done);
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
