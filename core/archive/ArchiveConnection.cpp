#include "core/archive/ArchiveConnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>

namespace {

// Busy wait of SQLite for a writer of another process (ms).
constexpr int BusyTimeoutMs = 120000;

QString NewConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("orvane4-archive-%1").arg(++counter);
}

}  // namespace

ArchiveConnection::ArchiveConnection(const ArchiveLocation& location)
    : location_(location), name_(NewConnectionName()) {}

ArchiveConnection::~ArchiveConnection() {
    if (inTransaction_) Rollback();
    if (database_.isValid()) {
        database_.close();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
}

bool ArchiveConnection::Open() {
    if (IsPostgres()) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        database_.setHostName(location_.host);
        database_.setPort(location_.port);
        database_.setUserName(location_.user);
        database_.setDatabaseName(location_.database);
        database_.setConnectOptions(QStringLiteral("connect_timeout=30"));
    } else {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        database_.setDatabaseName(location_.path);
        database_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    }
    if (!database_.isValid()) {
        error_ = QStringLiteral("Qt SQL driver missing");
        return false;
    }
    if (!IsPostgres() && QFileInfo(location_.path).isDir()) {
        error_ = QStringLiteral("is a folder");
        return false;
    }
    if (!database_.open()) {
        error_ = database_.lastError().text();
        return false;
    }
    // Rows to check against the stored ones pass through a temporary table: room in memory.
    if (IsPostgres())
        return Exec(QStringLiteral("SET client_min_messages = warning")) &&
               Exec(QStringLiteral("SET temp_buffers = '256MB'"));
    // Larger pages for a new archive (an existing one keeps its own): a million rows are
    // written in a fifth less time than with 4 KiB pages.
    if (!Exec(QStringLiteral("PRAGMA page_size = 16384"))) return false;
    return Exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs)) &&
           Exec(QStringLiteral("PRAGMA synchronous = FULL"));
}

bool ArchiveConnection::UseWal() {
    // WAL: readers never wait for the writer, and a killed writer leaves the last commit intact.
    // Set once the schema is known to be ours, so that a newer archive is never touched.
    return IsPostgres() || Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

bool ArchiveConnection::Fail(const QSqlQuery& query) {
    error_ = query.lastError().text();
    return false;
}

bool ArchiveConnection::Exec(const QString& statement) {
    QSqlQuery query(database_);
    if (!query.exec(statement)) return Fail(query);
    return true;
}

QSqlQuery ArchiveConnection::Prepare(const QString& statement) {
    QSqlQuery query(database_);
    if (!query.prepare(statement)) Fail(query);
    return query;
}

bool ArchiveConnection::Begin() {
    inTransaction_ =
        Exec(IsPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    return inTransaction_;
}

bool ArchiveConnection::Commit() {
    if (!Exec(QStringLiteral("COMMIT"))) {
        const QString reason = error_;
        Rollback();
        error_ = reason;
        return false;
    }
    inTransaction_ = false;
    return true;
}

void ArchiveConnection::Rollback() {
    const QString reason = error_;
    QSqlQuery query(database_);
    query.exec(QStringLiteral("ROLLBACK"));
    inTransaction_ = false;
    error_ = reason;
}
