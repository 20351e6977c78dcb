/*
 * Worker threads draw module indexes from one shared counter, and the thread that draws a module
 * reads and stores it from start to finish. Run starts the threads, lets their reports through one
 * at a time and returns when all have ended. ReadModule chooses the first day from what the
 * archive knows of the address, runs the readout and hands its table to the archive. The module
 * list and the options are only read meanwhile, so they need no lock.
 */
#include "core/archive/ArchiveReadout.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/archive/Archive.h"
#include "core/log/LogTable.h"
#include "core/module/AddressReadout.h"

ArchiveReadout::ArchiveReadout(const ArchiveLocation& location, QList<TIPAdressen> modules,
                               ArchiveReadoutOptions options)
    : location_(location), modules_(std::move(modules)), options_(std::move(options)) {}

QString ArchiveReadout::AddressKey(const TIPAdressen& module) {
    return module.IP + u':' + module.Port;
}

void ArchiveReadout::Run(const StopRequest& stop, const Report& report) {
    std::atomic<int> next{0};
    std::mutex reporting;
    auto work = [&] {
        // The atomic increment gives each index to one thread. After a stop the remaining indexes
        // are still drawn, so each skipped module gets a report as Cancelled.
        for (int index = next++; index < modules_.size(); index = next++) {
            const ArchiveReadoutReport r = ReadModule(index, stop);
            // Held during the callback, so a slow one makes other threads wait when they come to
            // report.
            const std::lock_guard lock(reporting);
            report(index, r);
        }
    };
    // The inner max keeps the upper bound at 1 for an empty list, as clamp needs bounds in order.
    // With parallel 4 and 2 modules, 2 threads start.
    const int workers =
        int(std::clamp<qsizetype>(options_.parallel, 1, std::max<qsizetype>(modules_.size(), 1)));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back(QThread::create(work));
        // The lowest normal priority, as every long job.
        threads.back()->start(QThread::LowestPriority);
    }
    // The threads use `next`, `reporting` and `work` of this call, so it must not return before
    // they end.
    for (auto& thread : threads) thread->wait();
}

ArchiveReadoutReport ArchiveReadout::ReadModule(int index, const StopRequest& stop) {
    ArchiveReadoutReport report;
    const TIPAdressen& module = modules_.at(index);
    report.from = options_.from;
    report.to = options_.to;
    // Set beforehand because a fresh result says CannotOpen, which would be wrong for a module
    // skipped by a stop.
    report.added.outcome = ArchiveAddOutcome::Cancelled;
    if (stop.IsRequested()) return report;
    if (options_.started) options_.started(index);

    // Each thread its own connection.
    Archive archive(location_);
    if (archive.Open() != Archive::OpenState::Ready) {
        report.added.outcome = ArchiveAddOutcome::ArchiveFailed;
        report.added.reason = archive.Error();
        return report;
    }
    // Reading begins on the last stored day itself, which may have gained records since; lines
    // already stored count as duplicates. The min keeps the range from turning around when that
    // day lies after options_.to.
    if (const auto known = archive.ModuleAt(AddressKey(module)); known && known->last)
        report.from = std::min(*known->last, options_.to);

    AddressReadout readout(module, report.from, report.to, options_.language, options_.timeOutTcp,
                           options_.rowLimit, &stop);
    readout.Run();
    report.result = readout.Result();
    report.failure = readout.Failure();
    const LogTable& table = readout.Table();
    const ModuleIdentity& identity = readout.Identity();
    // A module that never identified itself delivered nothing to keep.
    if (table.RowCount() == 0 && report.result != ReadoutResult::Finished) {
        report.added.identity = identity;
        // Unchanged keeps the archive's part from counting as failed; Succeeded() is still false
        // through report.result.
        report.added.outcome = ArchiveAddOutcome::Unchanged;
        return report;
    }
    report.added = archive.AddReadout(table, identity, report.from, report.to,
                                      report.result == ReadoutResult::Finished, AddressKey(module));
    return report;
}
