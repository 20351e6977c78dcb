#include "gui/widgets/WorkerThread.h"

#include <QEventLoop>

WorkerThread::WorkerThread(std::function<void()> job, QObject* parent)
    : QThread(parent), job_(std::move(job)) {}

WorkerThread::~WorkerThread() {
    wait();
}

void WorkerThread::StartLowest() {
    // The lowest normal priority: Qt's idle priority is Linux's SCHED_IDLE, which starves the job
    // (and every thread it starts) beside any busy process.
    start(QThread::LowestPriority);
}

void WorkerThread::WaitResponsive() {
    if (isFinished() || !isRunning()) {
        wait();
        return;
    }
    QEventLoop loop;
    connect(this, &QThread::finished, &loop, &QEventLoop::quit);
    if (!isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    wait();
}

void WorkerThread::run() {
    job_();
}
