#include "core/archive/SqliteRowSink.h"

SqliteRowSink::SqliteRowSink(sqlite3* handle, qint64 module) : handle_(handle), module_(module) {}

SqliteRowSink::~SqliteRowSink() {
    sqlite3_finalize(insert_);
}

bool SqliteRowSink::Fail() {
    error_ = QString::fromUtf8(sqlite3_errmsg(handle_));
    return false;
}

bool SqliteRowSink::Prepare() {
    static const char statement[] =
        "INSERT INTO records (module, day, seconds, line, arrival, kind) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING";
    if (sqlite3_prepare_v3(handle_, statement, -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) !=
        SQLITE_OK)
        return Fail();
    return true;
}

bool SqliteRowSink::Add(const Row& row) {
    sqlite3_bind_int64(insert_, 1, module_);
    sqlite3_bind_int64(insert_, 2, row.day);
    sqlite3_bind_int(insert_, 3, row.seconds);
    sqlite3_bind_blob64(insert_, 4, row.line.data(), row.line.size(), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 5, row.arrival);
    sqlite3_bind_int(insert_, 6, row.kind);
    const int step = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (step != SQLITE_DONE) return Fail();
    added_ += sqlite3_changes(handle_);
    return true;
}
