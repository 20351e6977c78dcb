#pragma once
// Reads the event log of many modules over TCP, at most Parallel at a time, each into its own
// .ov4 file in OutDir named <location>_<module>_<from>_<to>.ov4. Every module runs the same
// readout as a single one (EventLogReadout) on a worker thread; a module that fails or hangs
// ends with its own result after its time-outs and never holds up the others. A module that
// ends early keeps the rows read so far in <location>_<module>_<from>_<to>_unvollstaendig.ov4.
//
//   FleetReadout fleet(modules, options);
//   connect ModuleStarted / ModuleProgress / ModuleSilence / ModuleFinished / Finished, then
//   fleet.Start() (or fleet.Run() to wait in a local event loop); Abort() ends every readout,
//   each sending the module's abort command.
//
// Results are handed on as they come (ModuleFinished carries the report) and nothing is kept
// per module, so a list of any length needs memory only for the modules at work: workers wait
// while the receiver has not yet taken MaxPending reports.
#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/app/StopRequest.h"
#include "core/module/AddressList.h"
#include "core/module/LinkFailure.h"
#include "core/module/ReadoutTypes.h"

struct FleetOptions {
    QDate From;
    QDate To;
    QString OutDir;
    int Parallel = 4;
    int TimeOutTCP = 60;                              // seconds, for connect and every read
    qint64 RowLimit = AppSettings().ReadoutRowLimit;  // per module, as for a single readout
    QString Language = QStringLiteral("de");
};

struct FleetModuleReport {
    ReadoutResult Result = ReadoutResult::Cancelled;
    LinkFailure Failure = LinkFailure::None;  // why a ConnectionLost readout ended
    bool WriteFailed = false;                 // rows were read, but the file could not be written
    QString WriteError;                       // the system's reason when WriteFailed
    QString Unwritten;                        // the path that could not be written
    qsizetype Records = 0;
    QString File;          // the written file; empty when none was written
    bool Partial = false;  // File holds the rows of a readout that did not end normally
    qint64 ElapsedMs = 0;

    // Read to the end and written.
    bool Succeeded() const { return Result == ReadoutResult::Finished && !WriteFailed; }
};
Q_DECLARE_METATYPE(FleetModuleReport)

class FleetReadout : public QObject {
    Q_OBJECT
public:
    // Reports finished but not yet handed on, beyond which workers wait.
    static constexpr int MaxPending = 256;

    FleetReadout(QList<TIPAdressen> modules, FleetOptions options, QObject* parent = nullptr);
    // Aborts what still runs and waits for the workers.
    ~FleetReadout() override;

    // Starts the workers and returns; the signals arrive through this object's event loop.
    void Start();
    // Start() and a local event loop until Finished.
    void Run();
    // Thread-safe. Running readouts send the abort command and end Cancelled; modules not yet
    // started end Cancelled without a connection.
    void Abort();
    bool IsRunning() const { return running_; }

    const QList<TIPAdressen>& Modules() const { return modules_; }
    // Counted as ModuleFinished is emitted.
    int SucceededCount() const { return succeeded_; }
    int WriteFailedCount() const { return writeFailed_; }

    // The file name for a module's log, made safe for any file system; a partial log gets a
    // suffix that no complete one has.
    enum class Kind { Complete, Partial };
    static QString FileName(const QString& location, const QString& module, const QDate& from,
                            const QDate& to, Kind kind = Kind::Complete);

Q_SIGNALS:
    void ModuleStarted(int index);
    void ModuleProgress(int index, int records);
    // The module is silent: read attempt `attempt` of `attempts` has started after a
    // time-out; attempt 0 when it answers again.
    void ModuleSilence(int index, int attempt, int attempts);
    void ModuleFinished(int index, const FleetModuleReport& report);
    void Finished();

private:
    void Work();
    FleetModuleReport ReadModule(int index);
    void Hand(int index, FleetModuleReport report);
    void Deliver();
    QString ClaimPath(const QString& name);

    // Never changed after construction; workers read it only through const access, which
    // never detaches the shared list.
    const QList<TIPAdressen> modules_;
    const FleetOptions options_;
    StopRequest stop_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::atomic<int> next_{0};
    std::atomic<int> activeWorkers_{0};
    bool running_ = false;
    int succeeded_ = 0;    // on this object's thread
    int writeFailed_ = 0;  // on this object's thread

    // Standard primitives, which ThreadSanitizer sees through.
    std::mutex mutex_;  // guards pending_, closing_ and claimed_
    std::condition_variable room_;
    std::deque<std::pair<int, FleetModuleReport>> pending_;
    bool closing_ = false;
    QSet<QString> claimed_;
};
