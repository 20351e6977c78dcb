#pragma once
// The fleet archive: every module's records without duplicates, the days they cover, over
// Qt SQL (SQLite or PostgreSQL, one code path). One object holds one connection and belongs to
// the thread that opened it; other threads open their own.
//
//   Archive archive(location);
//   if (archive.Open() != Archive::OpenState::Ready) ... archive.Error();
//   ArchiveAddResult r = archive.AddFile(path, {progress, &stop});
//   archive.Modules(list);  archive.Coverage(id, runs);  archive.Export(module, {}, {}, ...)
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/app/StopRequest.h"
#include "core/archive/ArchiveConnection.h"
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveTypes.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileProgress.h"

class TranslationTable;

struct ArchiveAddOptions {
    ProgressCallback progress;
    const StopRequest* stop = nullptr;  // checked before every record: a stop adds nothing
};

class Archive {
public:
    explicit Archive(const ArchiveLocation& location);

    enum class OpenState { Ready, CannotOpen, Newer };
    // Opens the archive, creating its tables when new. Newer: its version (FoundVersion()) is
    // of a later program; the archive is left untouched.
    OpenState Open();
    int FoundVersion() const { return foundVersion_; }
    QString Error() const { return connection_.Error(); }
    const ArchiveLocation& Location() const { return connection_.Location(); }

    // Takes an .ov4/.ov3/.ov2 file in, in one transaction: all its new records or nothing.
    ArchiveAddResult AddFile(const QString& path, const ArchiveAddOptions& options = {});
    // Takes the rows of a readout of `address` in, in one transaction. A finished readout covers
    // from..to; one that ended early covers from up to its last record.
    ArchiveAddResult AddReadout(const LogTable& table, const ModuleIdentity& identity,
                                const QDate& from, const QDate& to, bool finished,
                                const QString& address);
    // The module last read at `address` and its last day; nullopt when none.
    std::optional<ArchiveModule> ModuleAt(const QString& address);

    // Every module, by name and location. False with Error() on failure.
    bool Modules(QList<ArchiveModule>& modules);
    // Modules of this name (and location, when given).
    bool FindModules(const QString& name, const std::optional<QString>& location,
                     QList<ArchiveModule>& modules);
    // Covered and uncovered runs of days from the module's first to its last day.
    bool Coverage(const ArchiveModule& module, QList<ArchiveDayRun>& runs);
    // Fills `table` (emptied first) with the module's rows dated from..to (open ends when
    // empty), by date, time and arrival, as the merge converts them; `identity` gets the
    // merged identity with the protocol level the merge would use. `progress` (optional) hears
    // the rows read of those to read, as loading a file reports them.
    bool Export(const ArchiveModule& module, const std::optional<QDate>& from,
                const std::optional<QDate>& to, LogTable& table, ModuleIdentity& identity,
                const TranslationTable& logTexts, const StopRequest* stop = nullptr,
                const ProgressCallback& progress = {});

private:
    bool ExportRows(const ArchiveModule& module, const std::optional<QDate>& from,
                    const std::optional<QDate>& to, LogTable& table, ModuleIdentity& identity,
                    const TranslationTable& logTexts, const StopRequest* stop,
                    const ProgressCallback& progress);
    bool ReadModules(const QString& where, const QVariantList& values,
                     QList<ArchiveModule>& modules);

    ArchiveConnection connection_;
    int foundVersion_ = 0;
};
