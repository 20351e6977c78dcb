#pragma once
// One open connection to an archive, of the thread that made it: a QSqlDatabase under a
// connection name of its own, removed again when this object goes. SQLite runs in WAL mode with
// a busy wait, so that several processes may add at once.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "core/archive/ArchiveLocation.h"

class ArchiveConnection {
public:
    explicit ArchiveConnection(const ArchiveLocation& location);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection&) = delete;
    ArchiveConnection& operator=(const ArchiveConnection&) = delete;

    // False with Error() when the database cannot be opened (a missing SQLite file is created).
    bool Open();
    // SQLite: switches the file to WAL mode (kept in the file).
    bool UseWal();
    bool IsPostgres() const { return location_.kind == ArchiveLocation::Kind::Postgres; }
    QSqlDatabase& Database() { return database_; }
    const ArchiveLocation& Location() const { return location_; }

    // A statement of ours (no outside value in it); false with Error() when it fails.
    bool Exec(const QString& statement);
    // A prepared query on this connection.
    QSqlQuery Prepare(const QString& statement);
    // The write transaction: SQLite takes the write lock at once (so two writers wait for each
    // other instead of failing halfway).
    bool Begin();
    bool Commit();
    void Rollback();

    // The reason of the last failure (the database's own text; never a password: none is held).
    QString Error() const { return error_; }
    void SetError(const QString& error) { error_ = error; }
    bool Fail(const QSqlQuery& query);

private:
    ArchiveLocation location_;
    QString name_;
    QSqlDatabase database_;
    QString error_;
    bool inTransaction_ = false;
};
