/*
 * Picks the bulk sink that fits the connection, by its kind and the type name of the driver's
 * native handle. A sink is prepared before it is handed out, so the caller gets either one ready
 * for rows or null with the reason in *error.
 */
#include "core/archive/ArchiveRowSink.h"

#include <QSqlDriver>
#include <QVariant>

#include "core/archive/PostgresRowSink.h"
#include "core/archive/SqliteRowSink.h"

std::unique_ptr<ArchiveRowSink> ArchiveRowSink::Make(ArchiveConnection& connection, qint64 module,
                                                     std::optional<qint64> storedLastDay,
                                                     QString* error) {
    const QVariant handle = connection.Database().driver()->handle();
    const char* type = handle.typeName();
    // libpq declares PGconn as another name for the struct pg_conn, so the handle's type can carry
    // either name.
    if (connection.IsPostgres() && handle.isValid() &&
        (qstrcmp(type, "PGconn*") == 0 || qstrcmp(type, "pg_conn*") == 0)) {
        auto sink = std::make_unique<PostgresRowSink>(
            *static_cast<PGconn* const*>(handle.constData()), connection, module, storedLastDay);
        // On failure the sink's message is copied out before the return destroys the sink.
        if (sink->Prepare()) return sink;
        *error = sink->Error();
        return nullptr;
    }
    if (!connection.IsPostgres() && handle.isValid() && qstrcmp(type, "sqlite3*") == 0) {
        auto sink = std::make_unique<SqliteRowSink>(
            *static_cast<sqlite3* const*>(handle.constData()), module);
        if (sink->Prepare()) return sink;
        *error = sink->Error();
        return nullptr;
    }
    *error = QStringLiteral("the database driver offers no connection handle (%1)")
                 .arg(QString::fromLatin1(type ? type : "none"));
    return nullptr;
}
