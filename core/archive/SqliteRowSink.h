#pragma once
// New record rows into SQLite, bound and stepped natively on the Qt driver's own sqlite3
// connection (Qt's binding costs more than the insert). Rows come in runs of rising date and
// time; the stored rows of a run's span are read in one scan and an equal line is a duplicate
// without a search of its own; the others go in through INSERT ... ON CONFLICT DO NOTHING (which
// also catches a line that the run holds twice). A run is written on a thread of its own while
// the next one is read; the connection is used by one thread at a time.
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/archive/ArchiveRowSink.h"

class SqliteRowSink : public ArchiveRowSink {
public:
    SqliteRowSink(sqlite3* handle, qint64 module);
    ~SqliteRowSink() override;
    bool Prepare();
    bool Add(const Row& row) override;
    bool Finish() override;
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
    struct Run {
        std::string text;  // the run's lines
        std::vector<Held> held;
    };
    bool Fail();
    // Hands the filled run to the writing thread once it has written the one before.
    bool HandOver();
    bool WaitForWriter();
    void Write();
    bool Flush(const Run& run);
    // Reads the stored lines of the run's span into `stored`. TooMany: more than are worth
    // reading (the run then relies on the insert's own check).
    enum class Scan { Read, TooMany, Failed };
    Scan ReadStored(const Run& run, std::vector<std::string_view>& stored);
    bool Insert(const Run& run, const Held& held);

    sqlite3* handle_;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;
    qint64 module_;
    qint64 added_ = 0;
    std::string storedText_;
    Run filling_;
    Run writing_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;    // writing_ is being written
    bool failed_ = false;  // a write failed: error_ tells
    bool quit_ = false;
};
