#pragma once
// Adds the records of one file or one module readout in one transaction: the module (found or
// made, its identity merged as the merge does), its new records (an equal line is a duplicate),
// the days covered. Nothing is visible to others before Commit(); any failure rolls it all back.
//
//   ArchiveWriter writer(connection);
//   writer.Begin(identity);  writer.Add(day, seconds, line, kind) ...;  writer.Commit(from, to)
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

#include "core/archive/ArchiveConnection.h"
#include "core/archive/ArchiveRowSink.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileFormat.h"

class ArchiveWriter {
public:
    explicit ArchiveWriter(ArchiveConnection& connection) : connection_(connection) {}
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Starts the transaction and takes the module of this name and location (made when new;
    // on PostgreSQL its row is locked, so adders of one module take turns).
    bool Begin(const ModuleIdentity& identity);
    // One record line (unscrambled, without line end) dated `day` (Julian) at `seconds`.
    bool Add(qint64 day, int seconds, std::string_view line, LogFileKind kind);
    // Writes what the sink holds, merges the identity, notes the days covered (none when
    // coverFrom is empty) and commits. False rolls everything back.
    bool Commit(std::optional<qint64> coverFrom, std::optional<qint64> coverTo,
                const QString& address = {});
    // Drops everything of this transaction.
    void Rollback();

    qint64 ModuleId() const { return module_; }
    qint64 Added() const { return sink_ ? sink_->Added() : 0; }
    qint64 Received() const { return received_; }
    QString Error() const { return connection_.Error(); }

private:
    bool MergeIdentity();
    bool SinkFailed();

    ArchiveConnection& connection_;
    ModuleIdentity identity_;
    qint64 module_ = 0;
    qint64 nextArrival_ = 0;
    qint64 received_ = 0;
    // The module's first and last day with the rows given so far.
    std::optional<qint64> firstDay_;
    std::optional<qint64> lastDay_;
    std::unique_ptr<ArchiveRowSink> sink_;
    bool open_ = false;
};
