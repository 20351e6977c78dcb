#pragma once
// Runs one job of a progress window on a thread of its own at the lowest normal priority. The job
// reports through queued signals of its window; it never touches widgets. The window asks it to
// stop through the job's StopRequest and waits for it before it lets the main window go on, so that
// no worker still writes into the log table once the grid is attached again.
#include <QThread>
#include <functional>

class WorkerThread : public QThread {
    Q_OBJECT
public:
    WorkerThread(std::function<void()> job, QObject* parent);
    ~WorkerThread() override;
    void StartLowest();
    // Waits for the end of the job while the window keeps handling events.
    void WaitResponsive();

protected:
    void run() override;

private:
    std::function<void()> job_;
};
