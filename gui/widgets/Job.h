#pragma once
// The one job host of the windows: runs a window's long job on a worker thread at the lowest
// normal priority and owns the job's StopRequest. The work reports through Report() from its
// thread; ProgressReported and Finished follow queued on the host's thread, so the work never
// touches widgets. Closing a window asks the work to stop and waits for its end (while events
// are handled, or blocking in destructors), so that no worker still writes into the window's
// data or the log table once the grid is attached again; the destructor does so itself.
#include <QObject>
#include <functional>
#include <memory>

#include "core/app/Progress.h"
#include "core/app/StopRequest.h"

class QThread;

class Job : public QObject {
    Q_OBJECT
public:
    explicit Job(QObject* parent = nullptr);
    // Asks the work to stop and waits for it without handling events.
    ~Job() override;

    // The request handed to the work; the window sets it on "Abbrechen" and when it closes.
    StopRequest& Stop() { return stop_; }
    // Milliseconds the worker waits before the work begins, so that the window appears first;
    // a stop during the pause skips the work. Applies to the next Start().
    void SetDelay(int ms) { delay_ = ms; }
    // Runs `work` on a new worker with a fresh stop request, after waiting for a previous run;
    // Finished() follows once per run on the host's thread.
    void Start(std::function<void()> work);
    bool Running() const;

    // Thread-safe: hands a report of the work to the host's thread (ProgressReported).
    void Report(const Progress& progress);

    // Quiet start: waits up to `ms` for the end of the work; when it takes longer, `show` runs
    // (a window's modal loop, which closes on Finished) and the end is waited for after it.
    void ShowAfter(int ms, const std::function<void()>& show);
    // Waits for the end of the work while events are handled (user input excluded).
    void Wait();
    // Asks the work to stop and waits for its end while events are handled.
    void StopAndWait(StopRequest::Kind kind = StopRequest::Kind::Quiet);
    // The same without handling events.
    void StopBlocking();

Q_SIGNALS:
    void ProgressReported(const Progress& progress);
    // The work has ended (or was stopped during the start delay).
    void Finished();

private:
    StopRequest stop_;
    int delay_ = 0;
    std::unique_ptr<QThread> thread_;
};
