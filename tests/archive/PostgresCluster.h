#pragma once
// A private PostgreSQL 15 cluster for the archive's tests: initdb and pg_ctl as the postgres
// user in a scratch folder, on a free loopback port, password login over TCP. Started on first
// use, stopped at the end of the test program.
#include <QString>
#include <QStringList>

class PostgresCluster {
public:
    // The one cluster of this test program (started on first call).
    static PostgresCluster& Instance();
    ~PostgresCluster();

    // Empty when the cluster runs; else why not (the PostgreSQL tests are then skipped).
    const QString& Unavailable() const { return unavailable_; }
    // A new empty database; its URL postgresql://postgres@127.0.0.1:PORT/NAME.
    QString NewDatabase();
    // The superuser's password (the tests set PGPASSWORD to it).
    const QString& Password() const { return password_; }
    // Runs SQL in a database of the cluster; the output of psql (tuples only).
    QByteArray Sql(const QString& url, const QString& statement);

private:
    PostgresCluster();
    bool AsPostgres(const QStringList& command, QByteArray* output = nullptr);

    QString folder_;
    QString password_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
    QString unavailable_;
};
