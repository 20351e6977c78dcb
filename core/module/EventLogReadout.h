#pragma once
// The event-log readout: identification and the log of a date range, over TCP or the serial
// link, appended to a LogTable. Run() does the whole job on the calling thread (the worker
// thread of the progress window, or the command line's main thread); the signals are emitted
// on that thread, so a window connects them queued (or blocking queued where it must be
// synchronised). Rows read before a failure or a cancel stay in the table.
//
//   auto* readout = new EventLogReadout(options, memData, identity);
//   readout->moveToThread(thread);   // connect Progress, HeaderLineChanged, Finished
//   ... thread runs readout->Run();  the window calls readout->Abort() on "Abbrechen"
#include <QObject>
#include <QStringList>
#include <memory>

#include "core/app/Progress.h"
#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/module/LinkFailure.h"
#include "core/module/ReadoutTypes.h"

class EventLogReadout : public QObject {
    Q_OBJECT
public:
    // The table should be empty; rows get Position 1, 2, ... The identity is overwritten when
    // the identification succeeds and kept otherwise.
    EventLogReadout(const ReadoutOptions& options, LogTable& table, ModuleIdentity& identity,
                    QObject* parent = nullptr);
    ~EventLogReadout() override;

    // The readout; returns when it has ended (and emits Finished with the same result).
    ReadoutResult Run();

    // Thread-safe, returns at once. "Abbrechen": on TCP the worker sends "102#$182" and
    // closes the link within a read slice (at most 50 ms, also while it waits for a reply);
    // on the serial link nothing is sent and the port is closed. Run() returns Cancelled.
    void Abort();
    // Thread-safe. The window's close box: like Abort() but without the abort command.
    void Stop();
    bool IsStopRequested() const;

    // Filled in RawMode only; read them after Run() has returned.
    const QStringList& RawRecordLines() const { return rawRecordLines_; }
    const QStringList& RawTraceLines() const { return rawTraceLines_; }
    // Record length found by the identification (0 before it or when unknown).
    int RecordLength() const { return recordLength_; }
    ReadoutResult Result() const { return result_; }
    // Why a TCP readout ended with ConnectionLost (None otherwise); read it after Run().
    LinkFailure Failure() const { return failure_; }

Q_SIGNALS:
    // After each block (TCP) or day (serial): number of rows and the date text dd.mm.yyyy.
    void ProgressReported(const Progress& progress);
    // The header line above the grid, rebuilt by the identification.
    void HeaderLineChanged(const QString& headerLine);
    // The fixed, untranslated "error init tcp/ip" or "error init com port" and, on TCP, why;
    // the readout goes on and then fails on connect.
    void LinkInitFailed(const QString& message, LinkFailure reason);
    // While the module is silent: the read attempt `attempt` of `attempts` starts after a
    // time-out; attempt 0 when it answers again.
    void SilenceReported(int attempt, int attempts);
    void Finished(ReadoutResult result);

private:
    class Worker;
    friend class Worker;
    ReadoutOptions options_;
    LogTable& table_;
    ModuleIdentity& identity_;
    QStringList rawRecordLines_;
    QStringList rawTraceLines_;
    int recordLength_ = 0;
    ReadoutResult result_ = ReadoutResult::Finished;
    LinkFailure failure_ = LinkFailure::None;
    // An abort request sends "102#$182" on TCP; follows options.Stop.
    StopRequest stop_;
};
