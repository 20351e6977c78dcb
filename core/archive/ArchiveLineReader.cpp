/*
 * Runs one ordered query over a module's records in a range of days and streams each row into the
 * batch as it arrives. Read looks at the native handle of Qt's driver and hands over to ReadSqlite
 * when it is an SQLite one; otherwise the same statement goes through Qt SQL. Both paths bind the
 * same three values and pass on the same five columns, so the batch gets the same lines either
 * way. Neither calls EndOfLines, which stays with the caller.
 */
#include "core/archive/ArchiveLineReader.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace {

// The sort order gives the batch moments that never fall, as its Add demands. Both day limits are
// inclusive, and both paths read the columns by position, so a change here must be followed in
// each.
constexpr char Select[] =
    "SELECT day, seconds, arrival, line, kind FROM records WHERE module = ? AND day >= ? AND "
    "day <= ? ORDER BY day, seconds";

// Day and seconds as one number that sorts as they do.
qint64 Moment(qint64 day, qint64 seconds) {
    // Day 1 at its last second gives 172799 and day 2 at second 10 gives 172810, so the order
    // holds as long as seconds stay below 86400.
    return day * 86400 + seconds;
}

}  // namespace

bool ArchiveLineReader::Read(qint64 module, qint64 firstDay, qint64 lastDay,
                             ArchiveLineBatch& batch, const StopRequest* stop) {
    const QVariant handle = connection_.Database().driver()->handle();
    if (!connection_.IsPostgres() && handle.isValid() &&
        qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return ReadSqlite(*static_cast<sqlite3* const*>(handle.constData()), module, firstDay,
                          lastDay, batch, stop);

    QSqlQuery query(connection_.Database());
    query.setForwardOnly(true);  // the driver keeps no copy of the rows
    if (!query.prepare(QString::fromLatin1(Select))) return connection_.Fail(query);
    query.addBindValue(module);
    query.addBindValue(firstDay);
    query.addBindValue(lastDay);
    if (!query.exec()) return connection_.Fail(query);
    while (query.next()) {
        if (stop && stop->IsRequested()) return false;
        const QByteArray line = query.value(3).toByteArray();
        batch.Add(Moment(query.value(0).toLongLong(), query.value(1).toLongLong()),
                  query.value(2).toLongLong(),
                  std::string_view(line.constData(), size_t(line.size())), query.value(4).toInt());
    }
    // next() also returns false on an error, so the last error tells a broken read from a finished
    // one.
    if (query.lastError().isValid()) return connection_.Fail(query);
    return true;
}

bool ArchiveLineReader::ReadSqlite(void* handle, qint64 module, qint64 firstDay, qint64 lastDay,
                                   ArchiveLineBatch& batch, const StopRequest* stop) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    sqlite3_stmt* select = nullptr;
    // The message is taken before the statement is finalized, as it belongs to the connection and
    // later calls may change it. Finalizing a null statement does nothing, so this also serves a
    // failed prepare.
    auto fail = [&] {
        connection_.SetError(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(select);
        return false;
    };
    if (sqlite3_prepare_v2(db, Select, -1, &select, nullptr) != SQLITE_OK) return fail();
    sqlite3_bind_int64(select, 1, module);
    sqlite3_bind_int64(select, 2, firstDay);
    sqlite3_bind_int64(select, 3, lastDay);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        if (stop && stop->IsRequested()) {
            sqlite3_finalize(select);
            return false;
        }
        // SQLite returns null for a blob of no bytes, hence the empty string below.
        const char* line = static_cast<const char*>(sqlite3_column_blob(select, 3));
        const int size = sqlite3_column_bytes(select, 3);
        batch.Add(Moment(sqlite3_column_int64(select, 0), sqlite3_column_int64(select, 1)),
                  sqlite3_column_int64(select, 2), std::string_view(line ? line : "", size_t(size)),
                  sqlite3_column_int(select, 4));
    }
    // Any result but a row ends the loop; only SQLITE_DONE means that all rows were read.
    if (step != SQLITE_DONE) return fail();
    sqlite3_finalize(select);
    return true;
}
