#pragma once
// Reads a module's record lines of a range of days into a batch, in the order of the records'
// key (date and time; the batch orders each moment by arrival). SQLite through the driver's own
// connection (Qt's per-value conversion costs more than the read), PostgreSQL through Qt SQL.
#include "core/app/StopRequest.h"
#include "core/archive/ArchiveConnection.h"
#include "core/archive/ArchiveLineBatch.h"

class ArchiveLineReader {
public:
    explicit ArchiveLineReader(ArchiveConnection& connection) : connection_(connection) {}
    // False with the connection's Error() on failure, false without one when stopped.
    bool Read(qint64 module, qint64 firstDay, qint64 lastDay, ArchiveLineBatch& batch,
              const StopRequest* stop);

private:
    bool ReadSqlite(void* handle, qint64 module, qint64 firstDay, qint64 lastDay,
                    ArchiveLineBatch& batch, const StopRequest* stop);

    ArchiveConnection& connection_;
};
