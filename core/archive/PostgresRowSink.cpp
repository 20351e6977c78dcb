/*
 * Encodes rows as binary COPY tuples for one of two destinations. Rows that Straight accepts
 * gather in buffer_ for the COPY into records; the others wait in held_ until Finish, or until
 * held_ grows too large and SwitchToIncoming sends it and all later rows to the table incoming.
 * The connection carries one COPY at a time, so EndCopy closes each before another statement runs.
 * Prepare comes first and Finish last, since only Finish sends what is left and inserts from
 * incoming.
 */
#include "core/archive/PostgresRowSink.h"

#include <QVariant>
#include <QtEndian>
#include <algorithm>

namespace {

// Bytes sent to the server at once.
constexpr qsizetype SendBytes = 1 << 20;
// Rows held for the temporary table while copying straight, in bytes; beyond, every further
// row goes through the temporary table.
constexpr qsizetype HeldBytes = 16 << 20;

template <typename T>
void AppendBig(QByteArray& out, T value) {
    const T big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// The binary COPY header: signature, flags, no extension.
void AppendHeader(QByteArray& out) {
    // The length is given because the signature ends in a zero byte, which appending a plain C
    // string would drop.
    out.append("PGCOPY\n\377\r\n\0", 11);
    AppendBig<qint32>(out, 0);
    AppendBig<qint32>(out, 0);
}

// One tuple: the module (records only), day, seconds, line, arrival, kind.
void AppendRow(QByteArray& out, const ArchiveRowSink::Row& row, std::optional<qint64> module) {
    // A tuple is a 16-bit field count, then a 32-bit byte length before each field. A line of 10
    // bytes makes 64 bytes with the module and 52 without. Order and widths must match the column
    // lists in StartCopy, as binary COPY converts nothing.
    AppendBig<qint16>(out, module ? 6 : 5);
    if (module) {
        AppendBig<qint32>(out, 8);
        AppendBig<qint64>(out, *module);
    }
    AppendBig<qint32>(out, 4);
    AppendBig<qint32>(out, qint32(row.day));
    AppendBig<qint32>(out, 4);
    AppendBig<qint32>(out, row.seconds);
    AppendBig<qint32>(out, qint32(row.line.size()));
    out.append(row.line.data(), qsizetype(row.line.size()));
    AppendBig<qint32>(out, 8);
    AppendBig<qint64>(out, row.arrival);
    AppendBig<qint32>(out, 4);
    AppendBig<qint32>(out, row.kind);
}

}  // namespace

PostgresRowSink::PostgresRowSink(PGconn* handle, ArchiveConnection& connection, qint64 module,
                                 std::optional<qint64> storedLastDay)
    : handle_(handle), connection_(connection), module_(module), storedLastDay_(storedLastDay) {}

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
    // libpq wants results read until null before the next command can be sent.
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
    // COPY_IN is how a COPY ... FROM STDIN succeeds. Fail reads its message from the connection,
    // so the cleared result is not missed.
    if (status != PGRES_COMMAND_OK && status != PGRES_COPY_IN) return Fail(statement);
    return true;
}

bool PostgresRowSink::Prepare() {
    // The copy waits for the server rather than queueing without bound.
    wasNonblocking_ = PQisnonblocking(handle_) == 1;
    if (wasNonblocking_) PQsetnonblocking(handle_, 0);
    return StartCopy(Target::Records);
}

bool PostgresRowSink::StartCopy(Target target) {
    target_ = target;
    // The table lives as long as the session, so it may exist already; TRUNCATE drops rows left by
    // an earlier use in this transaction.
    if (target == Target::Incoming &&
        (!Run("CREATE TEMPORARY TABLE IF NOT EXISTS incoming (day INTEGER, seconds INTEGER, "
              "line BYTEA, arrival BIGINT, kind INTEGER) ON COMMIT DELETE ROWS") ||
         !Run("TRUNCATE incoming")))
        return false;
    if (!Run(target == Target::Records
                 ? "COPY records (module, day, seconds, line, arrival, kind) FROM STDIN "
                   "(FORMAT binary)"
                 : "COPY incoming (day, seconds, line, arrival, kind) FROM STDIN (FORMAT binary)"))
        return false;
    copying_ = true;
    // buffer_ is empty here, as EndCopy has sent the rest of any COPY before, so the header comes
    // first in the stream.
    AppendHeader(buffer_);
    return true;
}

bool PostgresRowSink::Send() {
    if (buffer_.isEmpty()) return true;
    // In blocking mode, which Prepare sets, success is 1; the 0 of a full queue belongs to
    // nonblocking mode.
    if (PQputCopyData(handle_, buffer_.constData(), int(buffer_.size())) != 1) return Fail("COPY");
    buffer_.clear();
    return true;
}

bool PostgresRowSink::EndCopy() {
    AppendBig<qint16>(buffer_, -1);  // the trailer
    if (!Send()) return false;
    // Cleared before the end is sent, so the destructor does not end this COPY twice. If Send
    // failed above, it stays set and the destructor ends it.
    copying_ = false;
    if (PQputCopyEnd(handle_, nullptr) != 1 || !EndResults()) return Fail("COPY");
    return true;
}

bool PostgresRowSink::Straight(const Row& row, bool* duplicate) {
    *duplicate = false;
    // With a last stored day of 2460000, a row of that day is refused and one of day 2460001 at
    // second 10 goes straight. A row at second 9 after it is refused but leaves straightMoment_
    // alone, so another at second 10 is still compared with momentLines_.
    if (storedLastDay_ && row.day <= *storedLastDay_) return false;
    const qint64 moment = row.day * 86400 + row.seconds;
    if (straightMoment_ && moment < *straightMoment_) return false;  // time went back
    if (straightMoment_ && moment == *straightMoment_) {
        *duplicate =
            std::find(momentLines_.begin(), momentLines_.end(), row.line) != momentLines_.end();
    } else {
        straightMoment_ = moment;
        momentLines_.clear();
    }
    if (!*duplicate) momentLines_.emplace_back(row.line);
    return true;
}

bool PostgresRowSink::Add(const Row& row) {
    if (target_ == Target::Records) {
        bool duplicate = false;
        if (Straight(row, &duplicate)) {
            if (duplicate) return true;
            AppendRow(buffer_, row, module_);
            ++added_;
            return buffer_.size() < SendBytes || Send();
        }
    }
    // The first row sets both days, as their initial zeros are no real bounds. InsertIncoming
    // looks for stored lines only within this span, so it must cover each row sent there.
    incomingFirstDay_ = incoming_ == 0 ? row.day : std::min(incomingFirstDay_, row.day);
    incomingLastDay_ = incoming_ == 0 ? row.day : std::max(incomingLastDay_, row.day);
    ++incoming_;
    if (target_ == Target::Incoming) {
        AppendRow(buffer_, row, std::nullopt);
        return buffer_.size() < SendBytes || Send();
    }
    AppendRow(held_, row, std::nullopt);
    return held_.size() < HeldBytes || SwitchToIncoming();
}

bool PostgresRowSink::SwitchToIncoming() {
    if (!EndCopy() || !StartCopy(Target::Incoming)) return false;
    // The held tuples already have this COPY's format and only need to follow its header. From
    // here on Add no longer asks Straight.
    buffer_.append(held_);
    held_.clear();
    held_.squeeze();
    return Send();
}

bool PostgresRowSink::InsertIncoming() {
    // Tells the planner how many rows came, so the check is one hashed pass.
    if (!Run("ANALYZE incoming") || !Run("SET LOCAL work_mem = '128MB'")) return false;
    // Each line the module lacks, once (the smallest arrival of a line the rows hold twice).
    QSqlQuery insert = connection_.Prepare(QStringLiteral(
        "INSERT INTO records (module, day, seconds, line, arrival, kind) SELECT ?, i.day, "
        "i.seconds, i.line, min(i.arrival), min(i.kind) FROM incoming i WHERE NOT EXISTS (SELECT 1 "
        "FROM records r WHERE r.module = ? AND r.day BETWEEN ? AND ? AND r.day = i.day AND "
        "r.seconds = i.seconds AND r.line = i.line) GROUP BY i.day, i.seconds, i.line"));
    // Rows that went straight are in records by now, so a row dated back is checked against them
    // too. A new line that came twice with arrivals 7 and 9 is stored once with 7 and adds 1 to
    // added_.
    insert.addBindValue(module_);
    insert.addBindValue(module_);
    insert.addBindValue(incomingFirstDay_);
    insert.addBindValue(incomingLastDay_);
    if (!insert.exec()) {
        connection_.Fail(insert);
        error_ = connection_.Error();
        return false;
    }
    added_ += insert.numRowsAffected();
    return Run("TRUNCATE incoming");
}

bool PostgresRowSink::Finish() {
    if (!EndCopy()) return false;
    if (incoming_ == 0) return true;
    // The held rows stayed below the limit and get their own COPY now. With the target already
    // Incoming, the EndCopy above has finished it.
    if (target_ == Target::Records) {
        if (!StartCopy(Target::Incoming)) return false;
        buffer_.append(held_);
        held_.clear();
        if (!EndCopy()) return false;
    }
    return InsertIncoming();
}
