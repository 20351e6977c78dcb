/*
 * Adds the rows of one file or readout to a module within a single transaction. Begin finds or
 * creates the module's row and makes the sink, Add sends each line to it with an arrival number,
 * and Commit writes the module's new totals, the covered days and the address. A step that fails
 * after the transaction has begun rolls it back and drops the sink, so neither Add nor Commit may
 * follow until Begin has succeeded again. open_ marks a pending transaction, which the destructor
 * rolls back.
 */
#include "core/archive/ArchiveWriter.h"

#include <QVariant>
#include <algorithm>

#include "core/logfile/LogFileMerge.h"

ArchiveWriter::~ArchiveWriter() {
    if (open_) Rollback();
}

bool ArchiveWriter::Begin(const ModuleIdentity& identity) {
    identity_ = identity;
    received_ = 0;
    sink_.reset();
    // When this fails open_ is still false, so no rollback is tried later.
    if (!connection_.Begin()) return false;
    open_ = true;
    {
        // The queries end before the sink starts: PostgreSQL's COPY holds the connection.
        QSqlQuery make = connection_.Prepare(
            QStringLiteral("INSERT INTO modules (name, location, firmware, program, protocol, "
                           "records, next_arrival) "
                           "VALUES (?, ?, ?, ?, ?, 0, 1) ON CONFLICT (name, location) DO NOTHING"));
        make.addBindValue(identity.ModuleName);
        make.addBindValue(identity.Location);
        make.addBindValue(identity.FirmwareVersion);
        make.addBindValue(identity.ProgramVersion);
        make.addBindValue(identity.ProtocolVersion);
        // Fail takes the query's error first, Rollback ends the transaction, and the last operand
        // makes the result false.
        if (!make.exec()) return connection_.Fail(make), Rollback(), false;
        // The insert leaves a known module alone, so the id is read back here for old and new ones
        // alike. On PostgreSQL, FOR UPDATE holds the row until the transaction ends, so a second
        // writer to the module waits and cannot hand out the same arrival numbers.
        QSqlQuery find = connection_.Prepare(
            QStringLiteral(
                "SELECT id, next_arrival, first_day, last_day FROM modules WHERE name = ? AND "
                "location = ?") +
            (connection_.IsPostgres() ? QStringLiteral(" FOR UPDATE") : QString()));
        find.addBindValue(identity.ModuleName);
        find.addBindValue(identity.Location);
        if (!find.exec() || !find.next()) return connection_.Fail(find), Rollback(), false;
        module_ = find.value(0).toLongLong();
        nextArrival_ = find.value(1).toLongLong();
        // A null day means that the module holds no record yet; nullopt keeps that apart from day
        // number 0.
        firstDay_ = find.value(2).isNull() ? std::nullopt
                                           : std::optional<qint64>(find.value(2).toLongLong());
        lastDay_ = find.value(3).isNull() ? std::nullopt
                                          : std::optional<qint64>(find.value(3).toLongLong());
    }
    QString error;
    sink_ = ArchiveRowSink::Make(connection_, module_, lastDay_, &error);
    if (!sink_) return connection_.SetError(error), Rollback(), false;
    return true;
}

// The message is copied first, because Rollback destroys the sink that holds it.
bool ArchiveWriter::SinkFailed() {
    connection_.SetError(sink_->Error());
    Rollback();
    return false;
}

bool ArchiveWriter::Add(qint64 day, int seconds, std::string_view line, LogFileKind kind) {
    ++received_;
    // A duplicate's day is a stored one: the days of all rows given span the stored ones.
    firstDay_ = std::min(firstDay_.value_or(day), day);
    // With 100 to 120 stored, a row of day 125 makes it 100 to 125. The first row of an empty
    // module sets both ends.
    lastDay_ = std::max(lastDay_.value_or(day), day);
    // Each row uses up a number, even a duplicate: of three rows from 7 on with the second a
    // duplicate, 7 and 9 are stored and 10 comes next. The gaps do not disturb the order.
    if (!sink_->Add({day, seconds, line, nextArrival_++, int(kind)})) return SinkFailed();
    return true;
}

// Must run after the sink's Finish, as the count of new rows is complete only then.
bool ArchiveWriter::MergeIdentity() {
    QSqlQuery read = connection_.Prepare(
        QStringLiteral("SELECT firmware, program, protocol FROM modules WHERE id = ?"));
    read.addBindValue(module_);
    if (!read.exec() || !read.next()) return connection_.Fail(read);
    QString versions[3] = {read.value(0).toString(), read.value(1).toString(),
                           read.value(2).toString()};
    const QString offered[3] = {identity_.FirmwareVersion, identity_.ProgramVersion,
                                identity_.ProtocolVersion};
    // The highest of each version, as the merge takes it; a version that cannot be compared
    // leaves the stored one.
    for (int i = 0; i < 3; ++i) {
        bool failed = false;
        // Each version is judged alone, so the row may end up with the firmware of one file and
        // the protocol of another.
        if (IsHigherVersion(offered[i], versions[i], &failed) && !failed) versions[i] = offered[i];
    }
    QSqlQuery update = connection_.Prepare(QStringLiteral(
        "UPDATE modules SET firmware = ?, program = ?, protocol = ?, records = records + ?, "
        "next_arrival = ?, first_day = ?, last_day = ? WHERE id = ?"));
    for (const QString& v : versions) update.addBindValue(v);
    update.addBindValue(Added());
    update.addBindValue(nextArrival_);
    // The typed null writes SQL NULL, for a module that had no record and was given no row.
    update.addBindValue(firstDay_ ? QVariant(*firstDay_) : QVariant(QMetaType::fromType<qint64>()));
    update.addBindValue(lastDay_ ? QVariant(*lastDay_) : QVariant(QMetaType::fromType<qint64>()));
    update.addBindValue(module_);
    if (!update.exec()) return connection_.Fail(update);
    return true;
}

bool ArchiveWriter::Commit(std::optional<qint64> coverFrom, std::optional<qint64> coverTo,
                           const QString& address) {
    // Comes before the queries below because rows may still be held in the sink, and a COPY would
    // keep the connection busy.
    if (!sink_->Finish()) return SinkFailed();
    if (!MergeIdentity()) return Rollback(), false;
    if (coverFrom && coverTo) {
        // A range already noted is not noted again (adding a file twice adds nothing).
        QSqlQuery cover = connection_.Prepare(QStringLiteral(
            "INSERT INTO coverage (module, first_day, last_day) SELECT ?, ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM coverage WHERE module = ? AND first_day <= ? AND last_day >= ?)"));
        // The first three values fill the new row, the last three the test. With 100 to 120 noted,
        // 105 to 110 adds nothing, while 115 to 125 gets a row of its own although the two
        // overlap.
        cover.addBindValue(module_);
        cover.addBindValue(*coverFrom);
        cover.addBindValue(*coverTo);
        cover.addBindValue(module_);
        cover.addBindValue(*coverFrom);
        cover.addBindValue(*coverTo);
        if (!cover.exec()) return connection_.Fail(cover), Rollback(), false;
    }
    if (!address.isEmpty()) {
        QSqlQuery remember = connection_.Prepare(
            QStringLiteral("INSERT INTO addresses (address, module) VALUES (?, ?) "
                           "ON CONFLICT (address) DO UPDATE SET module = excluded.module"));
        // An address noted before is moved to this module, so it points to the one last read
        // there.
        remember.addBindValue(address);
        remember.addBindValue(module_);
        if (!remember.exec()) return connection_.Fail(remember), Rollback(), false;
    }
    // Cleared before the call, so the destructor tries no rollback afterwards, whatever the commit
    // returns.
    open_ = false;
    return connection_.Commit();
}

// May be called again without harm: the sink is already gone and open_ prevents a second rollback.
void ArchiveWriter::Rollback() {
    // A COPY still open is ended before the transaction goes.
    sink_.reset();
    if (open_) connection_.Rollback();
    open_ = false;
}
