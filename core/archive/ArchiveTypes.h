#pragma once
// What the archive hands out: its modules, the result of adding one file, the runs of covered
// and uncovered days.
#include <QDate>
#include <QString>
#include <optional>

#include "core/log/ModuleIdentity.h"

struct ArchiveModule {
    qint64 id = 0;
    ModuleIdentity identity;  // merged: first name and location, highest versions
    qint64 records = 0;
    std::optional<QDate> first;  // earliest and latest record
    std::optional<QDate> last;
    qint64 gaps = 0;  // days between first and last that nothing covers
};

// How adding a file (or a readout) ended.
enum class ArchiveAddOutcome {
    Added,          // at least one new record
    Unchanged,      // read completely, nothing new
    CannotOpen,     // the file cannot be opened or read
    ChecksumError,  // the checksum line is missing or wrong: nothing added
    NotALogFile,    // count or identity line unreadable, a record line too short, no log name
    Cancelled,      // stopped: nothing added
    ArchiveFailed,  // the archive refused the write (a full disk, a lost server): nothing added
};

struct ArchiveAddResult {
    ArchiveAddOutcome outcome = ArchiveAddOutcome::CannotOpen;
    ModuleIdentity identity;  // as the file's identity line holds it
    qint64 records = 0;       // record lines read
    qint64 added = 0;
    qint64 duplicates = 0;
    qint64 errors = 0;  // record lines whose date or time was unreadable (skipped, as the merge)
    std::optional<QDate> from;  // first and last dated record
    std::optional<QDate> to;
    QString reason;  // the system's or database's reason for CannotOpen and ArchiveFailed

    bool Failed() const {
        return outcome != ArchiveAddOutcome::Added && outcome != ArchiveAddOutcome::Unchanged;
    }
};

// A run of days from..to, all covered or all uncovered.
struct ArchiveDayRun {
    QDate from;
    QDate to;
    bool covered = false;
    bool operator==(const ArchiveDayRun&) const = default;
};
