#pragma once
// New record rows into SQLite, bound and stepped natively on the Qt driver's own sqlite3
// connection (Qt's binding costs more than the insert). Rows come in runs of rising date and
// time; the stored rows of a run's span are read in one scan and an equal line is a duplicate
// without a search of its own; the others go in through INSERT ... ON CONFLICT DO NOTHING (which
// also catches a line that the run holds twice).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/archive/ArchiveRowSink.h"

class SqliteRowSink : public ArchiveRowSink {
public:
    SqliteRowSink(sqlite3* handle, qint64 module);
    ~SqliteRowSink() override;
    bool Prepare();
    bool Add(const Row& row) override;
    bool Finish() override { return Flush(); }
    qint64 Added() const override { return added_; }

private:
    struct Held {
        qint64 day;
        int seconds;
        size_t begin;
        size_t size;
        qint64 arrival;
        int kind;
    };
    bool Fail();
    bool Flush();
    // Reads the stored lines of the run's span into `stored`. TooMany: more than are worth
    // reading (the run then relies on the insert's own check).
    enum class Scan { Read, TooMany, Failed };
    Scan ReadStored(std::vector<std::string_view>& stored);
    bool Insert(const Held& held);

    sqlite3* handle_;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
    qint64 module_;
    qint64 added_ = 0;
    std::string text_;  // the run's lines
    std::vector<Held> held_;
    std::string storedText_;
};
