#include "gui/widgets/WorkerThread.h"

#include <QEventLoop>

WorkerThread::WorkerThread(std::function<void()> job, QObject* parent)
    : QThread(parent), job_(std::move(job)) {}

WorkerThread::~WorkerThread() {
    wait();
}

void WorkerThread::StartIdle() {
    start(QThread::IdlePriority);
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
