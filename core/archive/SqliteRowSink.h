#pragma once
// New record rows into SQLite: one prepared INSERT ... ON CONFLICT DO NOTHING, bound and stepped
// natively on the Qt driver's own sqlite3 connection (Qt's binding costs more than the insert).
#include <sqlite3.h>

#include "core/archive/ArchiveRowSink.h"

class SqliteRowSink : public ArchiveRowSink {
public:
    SqliteRowSink(sqlite3* handle, qint64 module);
    ~SqliteRowSink() override;
    bool Prepare();
    bool Add(const Row& row) override;
    bool Finish() override { return true; }
    qint64 Added() const override { return added_; }

private:
    bool Fail();

    sqlite3* handle_;
    sqlite3_stmt* insert_ = nullptr;
    qint64 module_;
    qint64 added_ = 0;
};
