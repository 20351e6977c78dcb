/*
 * Runs one piece of work at a time on a worker thread and delivers its signals through the host's
 * event loop. Stopping is only a request: the waits last until the work itself returns.
 */
#include "gui/widgets/Job.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace {

class Worker : public QThread {
public:
    explicit Worker(std::function<void()> work) : work_(std::move(work)) {}
    // Waits here, while work_ still exists, because run() may be using it.
    ~Worker() override { wait(); }

protected:
    void run() override { work_(); }

private:
    std::function<void()> work_;
};

}  // namespace

Job::Job(QObject* parent) : QObject(parent) {}

Job::~Job() {
    StopBlocking();
}

void Job::Start(std::function<void()> work) {
    if (thread_) thread_->wait();
    stop_.Reset();
    const int delay = delay_;
    thread_ = std::make_unique<Worker>([this, delay, work = std::move(work)] {
        // Sleeping in 10 ms slices lets a stop end the pause early; a delay of 25 takes three
        // slices.
        for (int waited = 0; waited < delay && !stop_.IsRequested(); waited += 10)
            QThread::msleep(10);
        if (!stop_.IsRequested()) work();
    });
    connect(thread_.get(), &QThread::finished, this, &Job::Finished, Qt::QueuedConnection);
    // The lowest normal priority: Qt's idle priority is Linux's SCHED_IDLE, which starves the job
    // (and every thread it starts) beside any busy process.
    thread_->start(QThread::LowestPriority);
}

bool Job::Running() const {
    return thread_ && !thread_->isFinished();
}

void Job::Report(const Progress& progress) {
    QMetaObject::invokeMethod(
        this, [this, progress] { Q_EMIT ProgressReported(progress); }, Qt::QueuedConnection);
}

void Job::ShowAfter(int ms, const std::function<void()>& show) {
    if (!thread_) return;
    // wait() returns false on timeout, the one case in which show runs.
    if (!thread_->wait(QDeadlineTimer(ms))) show();
    thread_->wait();
}

void Job::Wait() {
    if (!thread_) return;
    if (thread_->isRunning()) {
        QEventLoop loop;
        connect(thread_.get(), &QThread::finished, &loop, &QEventLoop::quit);
        // Checked after connecting: a worker that ended earlier is seen here, and a later end
        // quits the loop.
        if (!thread_->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread_->wait();
}

void Job::StopAndWait(StopRequest::Kind kind) {
    stop_.Request(kind);
    Wait();
}

void Job::StopBlocking() {
    stop_.Request();
    if (thread_) thread_->wait();
}
