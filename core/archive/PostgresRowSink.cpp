#include "core/archive/PostgresRowSink.h"

#include <QVariant>
#include <QtEndian>

namespace {

// Bytes sent to the server at once.
constexpr qsizetype SendBytes = 1 << 20;

template <typename T>
void AppendBig(QByteArray& out, T value) {
    const T big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

}  // namespace

PostgresRowSink::PostgresRowSink(PGconn* handle, ArchiveConnection& connection, qint64 module)
    : handle_(handle), connection_(connection), module_(module) {}

PostgresRowSink::~PostgresRowSink() {
    // An unfinished COPY is ended as failed; the transaction is rolled back by the writer.
    if (copying_) {
        PQputCopyEnd(handle_, "stopped");
        EndResults();
    }
    if (wasNonblocking_) PQsetnonblocking(handle_, 1);
}

bool PostgresRowSink::EndResults() {
    bool ok = true;
    while (PGresult* result = PQgetResult(handle_)) {
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status == PGRES_COMMAND_OK) continue;
        ok = false;
        // Still copying: the end did not reach the server; the connection is of no more use.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) break;
    }
    return ok;
}

bool PostgresRowSink::Fail(const char* what) {
    error_ = QString::fromLatin1(what) + QStringLiteral(": ") +
             QString::fromUtf8(PQerrorMessage(handle_)).trimmed();
    return false;
}

bool PostgresRowSink::Run(const char* statement) {
    PGresult* result = PQexec(handle_, statement);
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_COPY_IN) return Fail(statement);
    return true;
}

bool PostgresRowSink::Prepare() {
    // The copy waits for the server rather than queueing without bound.
    wasNonblocking_ = PQisnonblocking(handle_) == 1;
    if (wasNonblocking_) PQsetnonblocking(handle_, 0);
    if (!Run("CREATE TEMPORARY TABLE IF NOT EXISTS incoming (day INTEGER, seconds INTEGER, "
             "line BYTEA, arrival BIGINT, kind INTEGER) ON COMMIT DELETE ROWS") ||
        !Run("TRUNCATE incoming") ||
        !Run("COPY incoming (day, seconds, line, arrival, kind) FROM STDIN (FORMAT binary)"))
        return false;
    copying_ = true;
    // The binary COPY header: signature, flags, no extension.
    buffer_.append("PGCOPY\n\377\r\n\0", 11);
    AppendBig<qint32>(buffer_, 0);
    AppendBig<qint32>(buffer_, 0);
    return true;
}

bool PostgresRowSink::Send() {
    if (buffer_.isEmpty()) return true;
    if (PQputCopyData(handle_, buffer_.constData(), int(buffer_.size())) != 1) return Fail("COPY");
    buffer_.clear();
    return true;
}

bool PostgresRowSink::Add(const Row& row) {
    AppendBig<qint16>(buffer_, 5);
    AppendBig<qint32>(buffer_, 4);
    AppendBig<qint32>(buffer_, qint32(row.day));
    AppendBig<qint32>(buffer_, 4);
    AppendBig<qint32>(buffer_, row.seconds);
    AppendBig<qint32>(buffer_, qint32(row.line.size()));
    buffer_.append(row.line.data(), qsizetype(row.line.size()));
    AppendBig<qint32>(buffer_, 8);
    AppendBig<qint64>(buffer_, row.arrival);
    AppendBig<qint32>(buffer_, 4);
    AppendBig<qint32>(buffer_, row.kind);
    return buffer_.size() < SendBytes || Send();
}

bool PostgresRowSink::Finish() {
    AppendBig<qint16>(buffer_, -1);  // the trailer
    if (!Send()) return false;
    copying_ = false;
    if (PQputCopyEnd(handle_, nullptr) != 1 || !EndResults()) return Fail("COPY");
    // Fast: a plain insert of the rows the module lacks. Should the file itself hold an equal
    // line twice, the key refuses it: then again from the savepoint, skipping each conflict.
    if (!Run("SAVEPOINT incoming_rows")) return false;
    QSqlQuery insert = connection_.Prepare(QStringLiteral(
        "INSERT INTO records (module, day, seconds, line, arrival, kind) SELECT ?, i.day, "
        "i.seconds, i.line, i.arrival, i.kind FROM incoming i WHERE NOT EXISTS (SELECT 1 FROM "
        "records r WHERE r.module = ? AND r.day = i.day AND r.seconds = i.seconds AND r.line = "
        "i.line)"));
    insert.addBindValue(module_);
    insert.addBindValue(module_);
    if (!insert.exec()) {
        if (!Run("ROLLBACK TO SAVEPOINT incoming_rows")) return false;
        insert = connection_.Prepare(QStringLiteral(
            "INSERT INTO records (module, day, seconds, line, arrival, kind) SELECT ?, day, "
            "seconds, line, arrival, kind FROM incoming ORDER BY arrival ON CONFLICT DO NOTHING"));
        insert.addBindValue(module_);
        if (!insert.exec()) {
            connection_.Fail(insert);
            error_ = connection_.Error();
            return false;
        }
    }
    added_ = insert.numRowsAffected();
    return Run("TRUNCATE incoming");
}
