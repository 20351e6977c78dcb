/*
 * Stores rows in runs, using two buffers and one background thread. Add fills filling_, HandOver
 * swaps it with writing_ once the thread is idle, and Write passes it to Flush, which skips lines
 * already stored and inserts the rest. After Prepare, busy_ tells who may use writing_ and the
 * statements: the writing thread while it is true. Finish must come last, since the destructor
 * drops a run that was not handed over.
 */
#include "core/archive/SqliteRowSink.h"

#include <unordered_set>

namespace {

// Rows of one run at most: a few hundred kilobytes of lines.
constexpr size_t RunRows = 4096;

// Orders rows as the scan's (day, seconds) comparison does, provided seconds stays below 86400:
// day 2460000 at 3661 gives 212544003661.
qint64 Moment(qint64 day, int seconds) {
    return day * 86400 + seconds;
}

}  // namespace

SqliteRowSink::SqliteRowSink(sqlite3* handle, qint64 module) : handle_(handle), module_(module) {}

SqliteRowSink::~SqliteRowSink() {
    // Not joinable when Prepare failed. The thread uses both statements, so it must end before
    // they are finalized; finalizing a null one does nothing.
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
    sqlite3_finalize(insert_);
    sqlite3_finalize(scan_);
}

bool SqliteRowSink::Fail() {
    error_ = QString::fromUtf8(sqlite3_errmsg(handle_));
    return false;
}

bool SqliteRowSink::Prepare() {
    static const char insert[] =
        "INSERT INTO records (module, day, seconds, line, arrival, kind) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING";
    static const char scan[] =
        "SELECT line FROM records WHERE module = ?1 AND (day, seconds) >= (?2, ?3) AND "
        "(day, seconds) <= (?4, ?5)";
    if (sqlite3_prepare_v3(handle_, insert, -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(handle_, scan, -1, SQLITE_PREPARE_PERSISTENT, &scan_, nullptr) !=
            SQLITE_OK)
        return Fail();
    writer_ = std::thread([this] { Write(); });
    return true;
}

bool SqliteRowSink::Add(const Row& row) {
    // A run ends where the time goes back, or when it is full.
    std::vector<Held>& held = filling_.held;
    if (!held.empty() &&
        (held.size() == RunRows ||
         Moment(row.day, row.seconds) < Moment(held.back().day, held.back().seconds)))
        if (!HandOver()) return false;
    // The line is kept as an offset into the text, since a pointer would break when append moves
    // it.
    held.push_back(
        {row.day, row.seconds, filling_.text.size(), row.line.size(), row.arrival, row.kind});
    filling_.text.append(row.line);
    return true;
}

bool SqliteRowSink::WaitForWriter() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    return !failed_;
}

bool SqliteRowSink::HandOver() {
    if (!WaitForWriter()) return false;
    // The thread is idle here, so both buffers can be touched without the lock; setting busy_
    // under it then hands the run over.
    std::swap(filling_, writing_);
    filling_.held.clear();
    filling_.text.clear();
    {
        std::lock_guard lock(mutex_);
        busy_ = true;
    }
    changed_.notify_all();
    return true;
}

bool SqliteRowSink::Finish() {
    // Waits for the last run too, so that its failure is reported and Added() is final.
    return (filling_.held.empty() || HandOver()) && WaitForWriter();
}

void SqliteRowSink::Write() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return busy_ || quit_; });
            // Tested before the run is written, so a run handed over but not yet started is
            // dropped on quitting.
            if (quit_) return;
        }
        const bool written = Flush(writing_);
        {
            std::lock_guard lock(mutex_);
            // Stays set after the first failure, so later calls of HandOver and Finish return
            // false.
            failed_ = failed_ || !written;
            busy_ = false;
        }
        changed_.notify_all();
    }
}

SqliteRowSink::Scan SqliteRowSink::ReadStored(const Run& run,
                                              std::vector<std::string_view>& stored) {
    // Add keeps a run in rising time, so its first and last rows bound the span.
    const Held& first = run.held.front();
    const Held& last = run.held.back();
    sqlite3_bind_int64(scan_, 1, module_);
    sqlite3_bind_int64(scan_, 2, first.day);
    sqlite3_bind_int(scan_, 3, first.seconds);
    sqlite3_bind_int64(scan_, 4, last.day);
    sqlite3_bind_int(scan_, 5, last.seconds);
    // A sparse file over a dense stretch of the archive: searching each row costs less.
    const size_t most = 4 * run.held.size() + 1024;
    std::vector<size_t> ends;
    storedText_.clear();
    int step = SQLITE_ROW;
    // A full run of 4096 rows reads up to 17408 stored lines. With exactly that many the next step
    // gives SQLITE_DONE and the scan counts; one more makes it TooMany.
    while ((step = sqlite3_step(scan_)) == SQLITE_ROW && ends.size() < most) {
        const char* line = static_cast<const char*>(sqlite3_column_blob(scan_, 0));
        storedText_.append(line ? line : "", size_t(sqlite3_column_bytes(scan_, 0)));
        ends.push_back(storedText_.size());
    }
    sqlite3_reset(scan_);
    if (step == SQLITE_ROW) return Scan::TooMany;
    if (step != SQLITE_DONE) return Scan::Failed;
    // The views are made only now, as storedText_ may have moved while it grew.
    size_t begin = 0;
    for (size_t end : ends) {
        stored.emplace_back(storedText_.data() + begin, end - begin);
        begin = end;
    }
    return Scan::Read;
}

bool SqliteRowSink::Insert(const Run& run, const Held& held) {
    sqlite3_bind_int64(insert_, 1, module_);
    sqlite3_bind_int64(insert_, 2, held.day);
    sqlite3_bind_int(insert_, 3, held.seconds);
    // SQLITE_STATIC makes no copy, so the run's text must stay in place until the step is done.
    sqlite3_bind_blob64(insert_, 4, run.text.data() + held.begin, held.size, SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 5, held.arrival);
    sqlite3_bind_int(insert_, 6, held.kind);
    const int step = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (step != SQLITE_DONE) return Fail();
    // A conflict that was passed over counts as 0 changes, so duplicates are not added.
    added_ += sqlite3_changes(handle_);
    return true;
}

bool SqliteRowSink::Flush(const Run& run) {
    if (run.held.empty()) return true;
    std::vector<std::string_view> stored;
    const Scan scan = ReadStored(run, stored);
    if (scan == Scan::Failed) return Fail();
    const bool scanned = scan == Scan::Read;
    const std::unordered_set<std::string_view> known(stored.begin(), stored.end());
    for (const Held& held : run.held) {
        // The line holds its date and time: equal lines are of one moment.
        if (scanned && known.count(std::string_view(run.text.data() + held.begin, held.size)))
            continue;
        if (!Insert(run, held)) return false;
    }
    return true;
}
