/*
 * Collects ordered lines into pieces and converts the pieces into table rows on several threads.
 * After Start the table is sized beforehand, and workers in ConvertPieces take pieces from a queue
 * while Add still fills new ones; without Start the pieces are held until Finish converts them.
 * One thread calls Add and then EndOfLines, and Finish comes when the workers are done. Each piece
 * after the first collects its texts in a pool of its own, and JoinTexts maps those ids to the
 * table's.
 */
#include "core/archive/ArchiveLineBatch.h"

#include <QThread>
#include <algorithm>
#include <atomic>

#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogRecordLineConverter.h"

namespace {

// The level from the first line's field count where none is given.
int LevelOf(int level, std::string_view firstLine) {
    if (level != 0) return level;
    std::vector<std::string_view> fields;
    LogFileFormat::SplitFields(firstLine, fields);
    return LogFileFormat::ProtocolLevelFromFieldCount(fields.size());
}

}  // namespace

std::string_view ArchiveLineBatch::Piece::Held(size_t i) const {
    const size_t from = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(from, ends[i] - from);
}

void ArchiveLineBatch::Piece::Clear() {
    // Keeps the room for the next lines.
    text.clear();
    ends.clear();
    moments.clear();
    arrivals.clear();
    kinds.clear();
    order.clear();
}

ArchiveLineBatch::ArchiveLineBatch(qsizetype pieceLines)
    : pieceLines_(std::max<qsizetype>(pieceLines, 1)) {}

ArchiveLineBatch::~ArchiveLineBatch() = default;

void ArchiveLineBatch::Start(qsizetype expected, int protocolLevel,
                             const TranslationTable& logTexts, LogTable& table,
                             const StopRequest* stop) {
    converting_ = true;
    expected_ = std::max<qsizetype>(expected, 0);
    level_ = protocolLevel;
    texts_ = &logTexts;
    table_ = &table;
    stop_ = stop;
    table.ResizeForFill(expected_);
}

std::unique_ptr<ArchiveLineBatch::Piece> ArchiveLineBatch::NewPiece() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_unique<Piece>();
    std::unique_ptr<Piece> piece = std::move(free_.back());
    free_.pop_back();
    return piece;
}

// Lines must come ordered by moment. With 3 lines to a piece, moments 1, 2, 2, 2, 3 put the first
// four lines in one piece, because the split waits for a new moment.
void ArchiveLineBatch::Add(qint64 moment, qint64 arrival, std::string_view line, int kind) {
    // A piece ends where a moment ends, so each piece orders its own moments.
    if (filling_ && filling_->Count() >= pieceLines_ && moment != filling_->moments.back())
        HandOut();
    // More lines than the table holds: they are only counted, to be read again.
    if (converting_ && count_ >= expected_) overflow_ = true;
    ++count_;
    if (overflow_) return;
    if (!filling_) filling_ = NewPiece();
    Piece& piece = *filling_;
    piece.text.append(line);
    piece.ends.push_back(uint32_t(piece.text.size()));
    piece.moments.push_back(moment);
    piece.arrivals.push_back(arrival);
    // The kind becomes an index into the three converters of ConvertPiece, hence the clamp.
    piece.kinds.push_back((unsigned char)std::clamp(kind, 0, 2));
}

std::string_view ArchiveLineBatch::FirstLine(const Piece& piece) {
    // The first moment's line that came first.
    size_t first = 0;
    for (size_t i = 1; i < piece.moments.size() && piece.moments[i] == piece.moments[0]; ++i)
        if (piece.arrivals[i] < piece.arrivals[first]) first = i;
    return piece.Held(first);
}

void ArchiveLineBatch::HandOut() {
    if (!filling_ || filling_->Count() == 0) return;
    std::unique_ptr<Piece> piece = std::move(filling_);
    piece->index = ranges_.size();
    piece->begin = handedOut_;
    handedOut_ += piece->Count();
    ranges_.emplace_back(piece->begin, handedOut_);
    if (!converting_) {
        held_.push_back(std::move(piece));
        return;
    }
    // The first piece fixes the level for all of them before it enters the queue, so no worker
    // converts with a level not yet chosen.
    if (piece->index == 0) level_ = LevelOf(level_, FirstLine(*piece));
    {
        std::lock_guard lock(mutex_);
        // Piece 0 puts its texts straight into the table's pool, so piece k uses pools_[k - 1].
        // Added under the lock, since workers look up their pools meanwhile.
        if (piece->index > 0) pools_.emplace_back();
        queue_.push_back(std::move(piece));
    }
    changed_.notify_one();
}

void ArchiveLineBatch::EndOfLines() {
    // After an overflow the rows are read anew, so the unfinished piece is not worth converting.
    if (!overflow_) HandOut();
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

void ArchiveLineBatch::ConvertPiece(Piece& piece) {
    // Lines of one moment came by their bytes; they go by arrival.
    const size_t count = size_t(piece.Count());
    piece.order.resize(count);
    for (size_t i = 0; i < count; ++i) piece.order[i] = uint32_t(i);
    for (size_t from = 0; from < count;) {
        size_t to = from + 1;
        while (to < count && piece.moments[to] == piece.moments[from]) ++to;
        // Three lines of one moment with arrivals 7, 3, 5 get the order 1, 2, 0.
        if (to - from > 1)
            std::sort(
                piece.order.begin() + qsizetype(from), piece.order.begin() + qsizetype(to),
                [&](uint32_t a, uint32_t b) { return piece.arrivals[a] < piece.arrivals[b]; });
        from = to;
    }
    TextPool* texts = nullptr;
    {
        std::lock_guard lock(mutex_);
        texts = piece.index == 0 ? &table_->FillTexts() : &pools_[piece.index - 1];
    }
    // One converter per kind, made at first need and kept for this piece only, as it is tied to
    // the piece's text pool.
    std::unique_ptr<LogRecordLineConverter> converters[3];
    std::vector<std::string_view> fields;
    for (size_t i = 0; i < count; ++i) {
        // A stop also wakes the workers that wait for a piece, so that they leave as well.
        if (stop_ && stop_->IsRequested()) {
            {
                std::lock_guard lock(mutex_);
                stopped_ = true;
            }
            changed_.notify_all();
            return;
        }
        const uint32_t held = piece.order[i];
        LogFileFormat::SplitFields(piece.Held(held), fields);
        const int kind = piece.kinds[held];
        auto& converter = converters[kind];
        if (!converter)
            converter = std::make_unique<LogRecordLineConverter>(*texts_, LogFileKind(kind), texts);
        // Pieces cover separate ranges of rows, so rows are written without the lock.
        const qsizetype row = piece.begin + qsizetype(i);
        converter->ConvertRow(fields, level_, int(row + 1), table_->FillRow(row));
    }
}

void ArchiveLineBatch::ConvertPieces() {
    if (!converting_) return;
    for (;;) {
        std::unique_ptr<Piece> piece;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queue_.empty() || ended_ || stopped_; });
            // After the end of the lines the queue is still emptied; a stop leaves the rest in it.
            if (stopped_ || queue_.empty()) return;
            piece = std::move(queue_.front());
            queue_.pop_front();
        }
        ConvertPiece(*piece);
        piece->Clear();
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(piece));
    }
}

bool ArchiveLineBatch::ConvertHeld() {
    table_->ResizeForFill(count_);
    // The pools all exist before the threads start; next then gives each piece to one thread.
    for (size_t k = 1; k < held_.size(); ++k) pools_.emplace_back();
    std::atomic<size_t> next = 0;
    const int threads =
        int(std::clamp<size_t>(held_.size(), 1, size_t(std::max(1, QThread::idealThreadCount()))));
    RunParallel(threads, [&](int) {
        for (size_t k = next++; k < held_.size() && !stopped_; k = next++) ConvertPiece(*held_[k]);
    });
    return !stopped_;
}

void ArchiveLineBatch::JoinTexts() {
    // Each later piece's ids become the table's, in piece order (ids follow first appearance).
    std::vector<std::vector<uint32_t>> ids(ranges_.size());
    for (size_t k = 1; k < ranges_.size(); ++k) ids[k] = table_->FillTexts().Absorb(pools_[k - 1]);
    if (ranges_.size() > 1)
        RunParallel(int(std::min<size_t>(ranges_.size() - 1,
                                         size_t(std::max(1, QThread::idealThreadCount())))),
                    [&](int worker) {
                        // With 10 pieces and 4 threads worker 0 maps pieces 1, 5 and 9, and worker
                        // 1 pieces 2 and 6. Piece 0 has the table's ids already.
                        const size_t step = size_t(std::max(1, QThread::idealThreadCount()));
                        for (size_t k = size_t(worker) + 1; k < ranges_.size(); k += step) {
                            const std::vector<uint32_t>& map = ids[k];
                            for (qsizetype row = ranges_[k].first; row < ranges_[k].second; ++row) {
                                LogRow& r = table_->FillRow(row);
                                r.statusId = map[r.statusId];
                                r.ereignisId = map[r.ereignisId];
                            }
                        }
                    });
}

ArchiveLineBatch::Result ArchiveLineBatch::Finish(int protocolLevel,
                                                  const TranslationTable& logTexts, LogTable& table,
                                                  const StopRequest* stop) {
    if (stopped_ || (stop && stop->IsRequested())) return Result::Stopped;
    if (converting_) {
        // The table was sized for fewer lines than came; the caller has to read them into a new
        // batch.
        if (overflow_) return Result::Again;
        table.Truncate(count_);  // fewer lines than announced
    } else {
        texts_ = &logTexts;
        table_ = &table;
        stop_ = stop;
        level_ = held_.empty() ? protocolLevel : LevelOf(protocolLevel, FirstLine(*held_[0]));
        if (!ConvertHeld()) return Result::Stopped;
    }
    JoinTexts();
    return Result::Done;
}
