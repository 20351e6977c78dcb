#include "core/archive/ArchiveWriter.h"

#include <QVariant>

#include "core/logfile/LogFileMerge.h"

namespace {

// Rows per INSERT: six values each, well within both databases' limit of bound values.
constexpr size_t BatchRows = 256;

QString InsertStatement(size_t rows) {
    QString statement =
        QStringLiteral("INSERT INTO records (module, day, seconds, line, arrival, kind) VALUES ");
    statement.reserve(statement.size() + qsizetype(rows) * 16 + 40);
    for (size_t i = 0; i < rows; ++i) {
        if (i > 0) statement += u',';
        statement += QStringLiteral("(?,?,?,?,?,?)");
    }
    // An equal line of the module is already there: a duplicate, not an error.
    statement += QStringLiteral(" ON CONFLICT DO NOTHING");
    return statement;
}

}  // namespace

ArchiveWriter::~ArchiveWriter() {
    if (open_) Rollback();
}

bool ArchiveWriter::Begin(const ModuleIdentity& identity) {
    identity_ = identity;
    added_ = received_ = 0;
    pending_.clear();
    pending_.reserve(BatchRows);
    if (!connection_.Begin()) return false;
    open_ = true;
    QSqlQuery make = connection_.Prepare(QStringLiteral(
        "INSERT INTO modules (name, location, firmware, program, protocol, records, next_arrival) "
        "VALUES (?, ?, ?, ?, ?, 0, 1) ON CONFLICT (name, location) DO NOTHING"));
    make.addBindValue(identity.ModuleName);
    make.addBindValue(identity.Location);
    make.addBindValue(identity.FirmwareVersion);
    make.addBindValue(identity.ProgramVersion);
    make.addBindValue(identity.ProtocolVersion);
    if (!make.exec()) return connection_.Fail(make), Rollback(), false;
    QSqlQuery find = connection_.Prepare(
        QStringLiteral("SELECT id, next_arrival FROM modules WHERE name = ? AND location = ?") +
        (connection_.IsPostgres() ? QStringLiteral(" FOR UPDATE") : QString()));
    find.addBindValue(identity.ModuleName);
    find.addBindValue(identity.Location);
    if (!find.exec() || !find.next()) return connection_.Fail(find), Rollback(), false;
    module_ = find.value(0).toLongLong();
    nextArrival_ = find.value(1).toLongLong();
    batchInsert_ = connection_.Prepare(InsertStatement(BatchRows));
    return true;
}

bool ArchiveWriter::Add(qint64 day, int seconds, std::string_view line, LogFileKind kind) {
    ++received_;
    pending_.push_back({day, seconds, QByteArray(line.data(), qsizetype(line.size())), int(kind)});
    return pending_.size() < BatchRows || Flush();
}

bool ArchiveWriter::Insert(const Pending* rows, size_t count) {
    QSqlQuery tail;
    QSqlQuery& query = count == BatchRows ? batchInsert_ : tail;
    if (count != BatchRows) tail = connection_.Prepare(InsertStatement(count));
    int index = 0;
    for (size_t i = 0; i < count; ++i) {
        const Pending& row = rows[i];
        query.bindValue(index++, module_);
        query.bindValue(index++, row.day);
        query.bindValue(index++, row.seconds);
        query.bindValue(index++, row.line);
        query.bindValue(index++, nextArrival_++);
        query.bindValue(index++, row.kind);
    }
    if (!query.exec()) return connection_.Fail(query);
    added_ += query.numRowsAffected();
    return true;
}

bool ArchiveWriter::Flush() {
    const bool ok = pending_.empty() || Insert(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
}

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
        if (IsHigherVersion(offered[i], versions[i], &failed) && !failed) versions[i] = offered[i];
    }
    QSqlQuery update = connection_.Prepare(QStringLiteral(
        "UPDATE modules SET firmware = ?, program = ?, protocol = ?, records = records + ?, "
        "next_arrival = ?, first_day = (SELECT min(day) FROM records WHERE module = ?), "
        "last_day = (SELECT max(day) FROM records WHERE module = ?) WHERE id = ?"));
    for (const QString& v : versions) update.addBindValue(v);
    update.addBindValue(added_);
    update.addBindValue(nextArrival_);
    update.addBindValue(module_);
    update.addBindValue(module_);
    update.addBindValue(module_);
    if (!update.exec()) return connection_.Fail(update);
    return true;
}

bool ArchiveWriter::Commit(std::optional<qint64> coverFrom, std::optional<qint64> coverTo,
                           const QString& address) {
    if (!Flush() || !MergeIdentity()) return Rollback(), false;
    if (coverFrom && coverTo) {
        // A range already noted is not noted again (adding a file twice adds nothing).
        QSqlQuery cover = connection_.Prepare(QStringLiteral(
            "INSERT INTO coverage (module, first_day, last_day) SELECT ?, ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM coverage WHERE module = ? AND first_day <= ? AND last_day >= ?)"));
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
        remember.addBindValue(address);
        remember.addBindValue(module_);
        if (!remember.exec()) return connection_.Fail(remember), Rollback(), false;
    }
    batchInsert_ = QSqlQuery();
    open_ = false;
    return connection_.Commit();
}

void ArchiveWriter::Rollback() {
    batchInsert_ = QSqlQuery();
    pending_.clear();
    if (open_) connection_.Rollback();
    open_ = false;
}
