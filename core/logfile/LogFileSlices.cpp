/*
 * Parses the record lines of a log file in parallel and joins the results in file order. The
 * constructor cuts the body at line starts and gives each slice a parser; Parse runs them, each
 * slice first finding its record number and key position in Place while the calling thread reports
 * progress. The getters and JoinTexts combine what the parsers hold, so they come after Parse has
 * returned.
 */
#include "core/logfile/LogFileSlices.h"

#include <QThread>
#include <algorithm>

#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"

namespace {

// Below this many bytes a slice costs more in threads than it wins.
constexpr qint64 MinSliceBytes = qint64(1) << 20;

// Without a request each slice gets at least 1 MiB, capped by the thread count: 5.5 MiB on 8
// threads gives 5 slices, less than 2 MiB gives one.
int SliceCount(const LogFileSlices::Body& body, int requested) {
    if (requested > 0) return requested;
    const qint64 bySize = std::max<qint64>(1, (body.end - body.begin) / MinSliceBytes);
    return int(std::min<qint64>(QThread::idealThreadCount(), bySize));
}

}  // namespace

LogFileSlices::LogFileSlices(const Body& body, int count, const LogSliceJob& job,
                             const TranslationTable& logTexts, TextPool* tablePool)
    : body_(body), slices_(size_t(SliceCount(body, count))) {
    const int sliceCount = int(slices_.size());
    for (int k = 0; k < sliceCount; ++k) {
        Slice& slice = slices_[size_t(k)];
        // The end of slice k and the begin of slice k + 1 come from the same formula, so slices
        // adjoin without gap or overlap: 100 bytes in 3 slices aim at 33 and 66.
        const char* from = body.begin + (body.end - body.begin) * k / sliceCount;
        const char* to = body.begin + (body.end - body.begin) * (k + 1) / sliceCount;
        slice.begin = LogFileLines::LineStartFrom(from, body.begin, body.end);
        slice.end = LogFileLines::LineStartFrom(to, body.begin, body.end);
        TextPool* texts = tablePool;
        // Only slice 0 may fill the table's pool directly; the others run at the same time and
        // need their own.
        if (k > 0 || !job.table) {
            slice.texts = std::make_unique<TextPool>();
            texts = slice.texts.get();
        }
        slice.parser = std::make_unique<LogSliceParser>(job, logTexts, *texts);
    }
}

void LogFileSlices::Parse(const Report& report) {
    if (slices_.size() == 1)
        ParseOne(report);
    else
        ParseEach(report);
}

void LogFileSlices::ParseOne(const Report& report) {
    LogSliceParser::Progress perStep;
    if (report) perStep = [&](qint64 record, std::string_view date) { report(record + 1, date); };
    slices_[0].key = body_.key;
    slices_[0].parser->Run(body_.begin, body_.end, 0, body_.key, perStep);
}

void LogFileSlices::ParseEach(const Report& report) {
    const int sliceCount = int(slices_.size());
    // Each slice but the first counts down once and then waits for the rest, so all must run at
    // the same time or the wait never ends.
    std::latch counted(sliceCount - 1);
    auto work = [&](int k) {
        Slice& slice = slices_[size_t(k)];
        Place(k, counted);
        slice.parser->Run(slice.begin, slice.end, slice.firstRecord, slice.key,
                          [&slice](qint64 record, std::string_view date) {
                              slice.done.store(record - slice.firstRecord + 1,
                                               std::memory_order_relaxed);
                              const std::lock_guard lock(slice.dateMutex);
                              slice.dateText.assign(date);
                          });
        slice.finished.store(true, std::memory_order_release);
    };
    qint64 reported = 0;
    RunParallel(sliceCount, work, [&] { ReportProgress(report, reported); });
}

void LogFileSlices::Place(int k, std::latch& counted) {
    Slice& slice = slices_[size_t(k)];
    if (k == 0) {
        slice.key = body_.key;
        return;
    }
    // Each thread but the first counts the slice before its own; together they give every
    // slice its first record and key position.
    Slice& before = slices_[size_t(k) - 1];
    before.count = LogFileLines::CountOf(before.begin, before.end);
    counted.count_down();
    counted.wait();
    // After the wait all counts are readable. With body key 5 and 100 characters in the earlier
    // slices the key is 105 % 27 = 24.
    qint64 characters = body_.key;
    for (int j = 0; j < k; ++j) {
        slice.firstRecord += slices_[size_t(j)].count.lines;
        characters += slices_[size_t(j)].count.characters;
    }
    slice.key = int(characters % 27);
}

void LogFileSlices::ReportProgress(const Report& report, qint64& reported) {
    if (!report) return;
    qint64 rowsDone = 0;
    Slice* current = nullptr;
    for (Slice& slice : slices_) {
        rowsDone += slice.done.load(std::memory_order_relaxed);
        // The date comes from the first unfinished slice in file order; once all are finished,
        // nothing is reported here.
        if (!current && !slice.finished.load(std::memory_order_acquire)) current = &slice;
    }
    if (rowsDone == reported || !current) return;
    reported = rowsDone;
    // Held during the call, because the report gets a view of dateText that the slice's thread
    // could overwrite.
    const std::lock_guard lock(current->dateMutex);
    report(rowsDone, current->dateText);
}

bool LogFileSlices::Stopped() const {
    return std::any_of(slices_.begin(), slices_.end(),
                       [](const Slice& slice) { return slice.parser->Cancelled(); });
}

qint64 LogFileSlices::RecordsDone() const {
    qint64 done = 0;
    for (const Slice& slice : slices_) done += slice.parser->RecordsDone();
    return done;
}

uint32_t LogFileSlices::Sum() const {
    uint32_t sum = 0;
    for (const Slice& slice : slices_) sum += slice.parser->Sum();
    return sum;
}

const LogSliceParser* LogFileSlices::ChecksumSlice() const {
    const LogSliceParser* found = nullptr;
    for (const Slice& slice : slices_)
        if (slice.parser->HasChecksumLine()) found = slice.parser.get();
    return found;
}

std::string LogFileSlices::LastDateText() const {
    // Searched from the back, since the last slices may have parsed no record.
    for (auto it = slices_.rbegin(); it != slices_.rend(); ++it)
        if (it->parser->RecordsDone() > 0) return it->parser->LastDateText();
    return {};
}

void LogFileSlices::JoinTexts(LogTable& table) {
    const size_t sliceCount = slices_.size();
    if (sliceCount < 2) return;
    std::vector<std::vector<uint32_t>> ids(sliceCount);
    // Runs one by one in file order, as each call changes the shared pool; ids[k] maps slice k's
    // ids to the table's.
    for (size_t k = 1; k < sliceCount; ++k) ids[k] = table.FillTexts().Absorb(*slices_[k].texts);
    RunParallel(int(sliceCount) - 1, [&](int piece) {
        const size_t k = size_t(piece) + 1;
        const std::vector<uint32_t>& map = ids[k];
        bool same = true;
        // An identity map needs no pass over the rows; a map of {0, 3} turns statusId 1 into 3.
        // Each piece changes only its own slice's rows, so no lock is needed.
        for (size_t id = 0; id < map.size(); ++id) same = same && map[id] == id;
        if (same) return;
        const qint64 first = slices_[k].firstRecord;
        for (qint64 row = first; row < first + slices_[k].parser->RecordsDone(); ++row) {
            LogRow& r = table.FillRow(row);
            r.statusId = map[r.statusId];
            r.ereignisId = map[r.ereignisId];
        }
    });
}
