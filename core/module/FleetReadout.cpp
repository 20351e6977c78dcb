#include "core/module/FleetReadout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include "core/app/LogTable.h"
#include "core/app/ModuleIdentity.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileWriter.h"
#include "core/module/EventLogReadout.h"
#include "core/module/SafeFileName.h"

FleetReadout::FleetReadout(QList<TIPAdressen> modules, FleetOptions options, QObject* parent)
    : QObject(parent),
      modules_(std::move(modules)),
      options_(std::move(options)),
      reports_(size_t(modules_.size())) {}

FleetReadout::~FleetReadout() {
    Abort();
    for (auto& thread : threads_) thread->wait();
}

QString FleetReadout::FileName(const QString& location, const QString& module, const QDate& from,
                               const QDate& to) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    return SafeFileName::Part(location) + u'_' + SafeFileName::Part(module) + u'_' +
           from.toString(format) + u'_' + to.toString(format) + QStringLiteral(".ov4");
}

void FleetReadout::Start() {
    if (running_) return;
    running_ = true;
    const int workers =
        std::clamp(options_.Parallel, 1, int(std::max<qsizetype>(1, modules_.size())));
    if (modules_.isEmpty()) {
        running_ = false;
        QMetaObject::invokeMethod(this, &FleetReadout::Finished, Qt::QueuedConnection);
        return;
    }
    activeWorkers_ = workers;
    for (int i = 0; i < workers; ++i) {
        threads_.emplace_back(QThread::create([this] { Work(); }));
        threads_.back()->start(QThread::IdlePriority);
    }
}

void FleetReadout::Run() {
    QEventLoop loop;
    connect(this, &FleetReadout::Finished, &loop, &QEventLoop::quit);
    Start();
    if (running_) loop.exec();
}

void FleetReadout::Abort() {
    cancel_.Request(StopRequest::Kind::Abort);
}

FleetModuleReport FleetReadout::Report(int index) const {
    QMutexLocker lock(&mutex_);
    return reports_.at(size_t(index));
}

int FleetReadout::SucceededCount() const {
    QMutexLocker lock(&mutex_);
    return int(std::count_if(reports_.begin(), reports_.end(),
                             [](const auto& r) { return r.Succeeded(); }));
}

void FleetReadout::Work() {
    for (int index = next_++; index < modules_.size(); index = next_++) ReadModule(index);
    if (--activeWorkers_ == 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                running_ = false;
                Q_EMIT Finished();
            },
            Qt::QueuedConnection);
    }
}

// Two modules reporting the same name and location get "_2", "_3", ... in this run.
QString FleetReadout::ClaimPath(const QString& name) {
    const QDir dir(options_.OutDir);
    QMutexLocker lock(&mutex_);
    QString candidate = name;
    for (int n = 2; claimed_.contains(candidate); ++n)
        candidate =
            QFileInfo(name).completeBaseName() + u'_' + QString::number(n) + QStringLiteral(".ov4");
    claimed_.insert(candidate);
    return dir.filePath(candidate);
}

void FleetReadout::ReadModule(int index) {
    QElapsedTimer clock;
    clock.start();
    FleetModuleReport report;
    report.state = FleetModuleReport::State::Running;
    if (cancel_.IsRequested()) {
        report.state = FleetModuleReport::State::Done;
        {
            QMutexLocker lock(&mutex_);
            reports_[size_t(index)] = report;
        }
        Q_EMIT ModuleFinished(index);
        return;
    }
    {
        QMutexLocker lock(&mutex_);
        reports_[size_t(index)] = report;
    }
    Q_EMIT ModuleStarted(index);

    TranslationTable mainTexts(QStringLiteral("TMainForm"));
    mainTexts.SetLanguage(options_.Language);
    ReadoutOptions readoutOptions;
    readoutOptions.Settings.KomAktiv = QStringLiteral("tcp");
    readoutOptions.Settings.IP = modules_[index].IP;
    readoutOptions.Settings.Port = modules_[index].Port;
    readoutOptions.Settings.TimeOutTCP = options_.TimeOutTCP;
    readoutOptions.Settings.ReadoutRowLimit = options_.RowLimit;
    readoutOptions.From = options_.From;
    readoutOptions.To = options_.To;
    readoutOptions.Language = options_.Language;
    readoutOptions.ExternalStop = &cancel_;
    LogTable table;
    ModuleIdentity identity;
    identity.SetUnknown(mainTexts);
    {
        EventLogReadout readout(readoutOptions, table, identity);
        connect(
            &readout, &EventLogReadout::ProgressReported, this,
            [this, index](const Progress& p) { Q_EMIT ModuleProgress(index, int(p.rowsDone)); },
            Qt::DirectConnection);
        report.Result = readout.Run();
    }
    report.Records = table.RowCount();
    if (report.Result == ReadoutResult::Finished) {
        const QString path =
            ClaimPath(FileName(identity.Location, identity.ModuleName, options_.From, options_.To));
        if (SaveLogFile(path, table, identity, mainTexts).outcome == SaveOutcome::Complete)
            report.File = path;
        else
            report.WriteFailed = true;
    }
    report.state = FleetModuleReport::State::Done;
    report.ElapsedMs = clock.elapsed();
    {
        QMutexLocker lock(&mutex_);
        reports_[size_t(index)] = report;
    }
    Q_EMIT ModuleFinished(index);
}
