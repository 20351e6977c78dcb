#pragma once
// Reads every module of an address list into the archive, at most `parallel` at a time. Each
// module is read from the day of its last archived record (a module never read at that address
// from options.from) to options.to, over the same readout as a single one (EventLogReadout),
// and its rows go into the archive in one transaction: a module that fails keeps what it had
// delivered, and its covered days end at its last record.
//
//   ArchiveReadout readout(location, modules, options);
//   readout.Run(stop, [](int index, const ArchiveReadoutReport& r) { ... });
// Run() blocks; the report callback comes from the worker threads, one at a time.
#include <QDate>
#include <QList>
#include <functional>

#include "core/app/AppSettings.h"
#include "core/app/StopRequest.h"
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveTypes.h"
#include "core/module/AddressList.h"
#include "core/module/LinkFailure.h"
#include "core/module/ReadoutTypes.h"

struct ArchiveReadoutOptions {
    QDate from;  // for a module not yet read into the archive
    QDate to;
    int parallel = 4;
    int timeOutTcp = 60;  // seconds, for connect and every read
    qint64 rowLimit = AppSettings().ReadoutRowLimit;
    QString language = QStringLiteral("de");
    // Optional, from the worker thread: the module of this index is being read now.
    std::function<void(int index)> started;
};

struct ArchiveReadoutReport {
    ReadoutResult result = ReadoutResult::Cancelled;
    LinkFailure failure = LinkFailure::None;
    QDate from;  // the range asked of the module
    QDate to;
    ArchiveAddResult added;  // identity, records, added, duplicates; ArchiveFailed when the
                             // archive refused the rows
    bool Succeeded() const { return result == ReadoutResult::Finished && !added.Failed(); }
};

class ArchiveReadout {
public:
    using Report = std::function<void(int index, const ArchiveReadoutReport&)>;

    ArchiveReadout(const ArchiveLocation& location, QList<TIPAdressen> modules,
                   ArchiveReadoutOptions options);
    // Reads every module; a stop request ends running readouts (with the abort command) and
    // skips the rest.
    void Run(const StopRequest& stop, const Report& report);
    // The key under which the archive remembers an address.
    static QString AddressKey(const TIPAdressen& module);

private:
    ArchiveReadoutReport ReadModule(int index, const StopRequest& stop);

    ArchiveLocation location_;
    QList<TIPAdressen> modules_;
    ArchiveReadoutOptions options_;
};
