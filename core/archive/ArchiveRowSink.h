#pragma once
// Where the new record rows of one transaction go, in bulk: each database its fastest way in
// through the driver's own connection (SQLite: one prepared insert, bound natively; PostgreSQL:
// binary COPY). An equal line of the module is skipped in both.
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

#include "core/archive/ArchiveConnection.h"

class ArchiveRowSink {
public:
    struct Row {
        qint64 day;
        int seconds;
        std::string_view line;
        qint64 arrival;
        int kind;
    };
    virtual ~ArchiveRowSink() = default;
    // One row; false with Error() when the database refused it.
    virtual bool Add(const Row& row) = 0;
    // Writes what is still held; false with Error().
    virtual bool Finish() = 0;
    // New rows so far (after Finish: all of them).
    virtual qint64 Added() const = 0;
    QString Error() const { return error_; }

    // The sink for the module's rows on this connection, inside its open transaction (the
    // module's last stored day, none while it holds no record); null with *error when the
    // driver offers no connection of its own.
    static std::unique_ptr<ArchiveRowSink> Make(ArchiveConnection& connection, qint64 module,
                                                std::optional<qint64> storedLastDay,
                                                QString* error);

protected:
    QString error_;
};
