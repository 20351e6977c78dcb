#include "core/module/FleetReadout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileWriter.h"
#include "core/module/AddressReadout.h"
#include "core/module/EventLogReadout.h"
#include "core/module/LogFileName.h"

FleetReadout::FleetReadout(QList<TIPAdressen> modules, FleetOptions options, QObject* parent)
    : QObject(parent), modules_(std::move(modules)), options_(std::move(options)) {
    qRegisterMetaType<FleetModuleReport>();
}

FleetReadout::~FleetReadout() {
    Abort();
    {
        // Nobody takes reports any more: workers waiting for room go on and end.
        const std::lock_guard lock(mutex_);
        closing_ = true;
        room_.notify_all();
    }
    for (auto& thread : threads_) thread->wait();
}

QString FleetReadout::FileName(const QString& location, const QString& module, const QDate& from,
                               const QDate& to, Kind kind) {
    return LogFileName::Base(location, module, from, to) +
           (kind == Kind::Partial ? QStringLiteral("_unvollstaendig") : QString()) +
           QStringLiteral(".ov4");
}

void FleetReadout::Start() {
    if (running_) return;
    running_ = true;
    if (modules_.isEmpty()) {
        running_ = false;
        QMetaObject::invokeMethod(this, &FleetReadout::Finished, Qt::QueuedConnection);
        return;
    }
    const int workers = int(std::clamp<qsizetype>(options_.Parallel, 1, modules_.size()));
    activeWorkers_ = workers;
    for (int i = 0; i < workers; ++i) {
        threads_.emplace_back(QThread::create([this] { Work(); }));
        // The lowest normal priority: the idle class would starve the readouts beside any
        // busy process.
        threads_.back()->start(QThread::LowestPriority);
    }
}

void FleetReadout::Run() {
    QEventLoop loop;
    connect(this, &FleetReadout::Finished, &loop, &QEventLoop::quit);
    Start();
    if (running_) loop.exec();
}

void FleetReadout::Abort() {
    stop_.Request(StopRequest::Kind::Abort);
}

void FleetReadout::Work() {
    for (int index = next_++; index < modules_.size(); index = next_++)
        Hand(index, ReadModule(index));
    if (--activeWorkers_ == 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Every delivery was posted before this.
                running_ = false;
                Q_EMIT Finished();
            },
            Qt::QueuedConnection);
    }
}

// Worker side: queues the report for this object's thread, waiting while the queue is full.
// Each report posts its own delivery, after the module's other signals: so a module's start
// and progress always arrive before its end.
void FleetReadout::Hand(int index, FleetModuleReport report) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return closing_ || pending_.size() < size_t(MaxPending); });
    if (closing_) return;
    pending_.emplace_back(index, std::move(report));
    QMetaObject::invokeMethod(this, &FleetReadout::Deliver, Qt::QueuedConnection);
}

// This object's thread: hands on the oldest queued report. The k-th delivery is posted after
// the k-th report was queued, so it finds one.
void FleetReadout::Deliver() {
    std::pair<int, FleetModuleReport> taken;
    {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        taken = std::move(pending_.front());
        pending_.pop_front();
        room_.notify_one();
    }
    const FleetModuleReport& report = taken.second;
    if (report.Succeeded()) ++succeeded_;
    if (report.WriteFailed) ++writeFailed_;
    Q_EMIT ModuleFinished(taken.first, report);
}

// Two modules reporting the same name and location get "_2", "_3", ... in this run.
QString FleetReadout::ClaimPath(const QString& name) {
    const QDir dir(options_.OutDir);
    const std::lock_guard lock(mutex_);
    QString candidate = name;
    for (int n = 2; claimed_.contains(candidate); ++n)
        candidate =
            QFileInfo(name).completeBaseName() + u'_' + QString::number(n) + QStringLiteral(".ov4");
    claimed_.insert(candidate);
    return dir.filePath(candidate);
}

FleetModuleReport FleetReadout::ReadModule(int index) {
    QElapsedTimer clock;
    clock.start();
    FleetModuleReport report;
    if (stop_.IsRequested()) return report;
    Q_EMIT ModuleStarted(index);

    const TIPAdressen& module = modules_.at(index);
    AddressReadout readout(module, options_.From, options_.To, options_.Language,
                           options_.TimeOutTCP, options_.RowLimit, &stop_);
    readout.Run([&](EventLogReadout& running) {
        connect(
            &running, &EventLogReadout::ProgressReported, this,
            [this, index](const Progress& p) { Q_EMIT ModuleProgress(index, int(p.rowsDone)); },
            Qt::DirectConnection);
        connect(
            &running, &EventLogReadout::SilenceReported, this,
            [this, index](int attempt, int attempts) {
                Q_EMIT ModuleSilence(index, attempt, attempts);
            },
            Qt::DirectConnection);
    });
    report.Result = readout.Result();
    report.Failure = readout.Failure();
    const LogTable& table = readout.Table();
    const ModuleIdentity& identity = readout.Identity();
    report.Records = table.RowCount();
    // Rows of a readout that ended early are kept too, under a name that says so.
    const bool complete = report.Result == ReadoutResult::Finished;
    if (complete || report.Records > 0) {
        const QString path =
            ClaimPath(FileName(identity.Location, identity.ModuleName, options_.From, options_.To,
                               complete ? Kind::Complete : Kind::Partial));
        const SaveResult saved = SaveLogFile(path, table, identity, readout.LogTexts());
        if (saved.outcome == SaveOutcome::Complete) {
            report.File = path;
            report.Partial = !complete;
        } else {
            report.WriteFailed = true;
            report.WriteError = saved.reason;
            report.Unwritten = path;
        }
    }
    report.ElapsedMs = clock.elapsed();
    return report;
}
