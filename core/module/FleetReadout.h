#pragma once
// Reads the event log of many modules over TCP, at most Parallel at a time, each into its own
// .ov4 file in OutDir named <location>_<module>_<from>_<to>.ov4. Every module runs the same
// readout as a single one (EventLogReadout) on a worker thread; a module that fails or hangs
// ends with its own result after its time-outs and never holds up the others.
//
//   FleetReadout fleet(modules, options);
//   connect ModuleStarted / ModuleProgress / ModuleFinished / Finished, then fleet.Start()
//   (or fleet.Run() to wait in a local event loop); Abort() ends every readout, each sending
//   the module's abort command.
#include <QDate>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "core/app/AppSettings.h"
#include "core/app/StopRequest.h"
#include "core/module/AddressList.h"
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
    enum class State { Waiting, Running, Done };
    State state = State::Waiting;
    ReadoutResult Result = ReadoutResult::Cancelled;
    bool WriteFailed = false;  // read to the end, but the file could not be written
    qsizetype Records = 0;
    QString File;  // the written file; empty when none was written
    qint64 ElapsedMs = 0;

    // Read to the end and written.
    bool Succeeded() const { return Result == ReadoutResult::Finished && !WriteFailed; }
};

class FleetReadout : public QObject {
    Q_OBJECT
public:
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
    // Complete for a module once ModuleFinished(index) has arrived.
    FleetModuleReport Report(int index) const;
    int SucceededCount() const;

    // The file name for a module's log, made safe for any file system.
    static QString FileName(const QString& location, const QString& module, const QDate& from,
                            const QDate& to);

Q_SIGNALS:
    void ModuleStarted(int index);
    void ModuleProgress(int index, int records);
    void ModuleFinished(int index);
    void Finished();

private:
    void Work();
    void ReadModule(int index);
    QString ClaimPath(const QString& name);

    QList<TIPAdressen> modules_;
    FleetOptions options_;
    StopRequest cancel_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::atomic<int> next_{0};
    std::atomic<int> activeWorkers_{0};
    bool running_ = false;
    mutable QMutex mutex_;  // guards reports_ and claimed_
    std::vector<FleetModuleReport> reports_;
    QSet<QString> claimed_;
};
