#include "core/archive/ArchiveLineBatch.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/files/MemoryPages.h"
#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogRecordLineConverter.h"

namespace {

// Below this many lines a piece costs more in threads than it wins.
constexpr qsizetype MinPieceLines = 1024;
// Bytes of one block of line text: a few huge pages.
constexpr size_t BlockBytes = size_t(8) << 20;

// The level from the first line's field count where none is given.
int LevelOf(int level, std::string_view firstLine) {
    if (level != 0) return level;
    std::vector<std::string_view> fields;
    LogFileFormat::SplitFields(firstLine, fields);
    return LogFileFormat::ProtocolLevelFromFieldCount(fields.size());
}

}  // namespace

void ArchiveLineBatch::FreeBlock::operator()(char* block) const {
    MemoryPages::Free(block);
}

ArchiveLineBatch::ArchiveLineBatch(qsizetype pieceLines)
    : pieceLines_(std::max<qsizetype>(pieceLines, 1)) {}
ArchiveLineBatch::~ArchiveLineBatch() = default;

void ArchiveLineBatch::Start(qsizetype expected, int protocolLevel,
                             const TranslationTable& logTexts, LogTable& table,
                             const StopRequest* stop) {
    expected_ = std::max<qsizetype>(expected, 0);
    level_ = protocolLevel;
    texts_ = &logTexts;
    table_ = &table;
    stop_ = stop;
    const size_t count = size_t(expected_);
    lines_.reserve(count);
    kinds_.reserve(count);
    arrivals_.reserve(count);
    moments_.reserve(count);
    order_.resize(count);
    table.ResizeForFill(expected_);
}

void ArchiveLineBatch::Add(qint64 moment, qint64 arrival, std::string_view line, int kind) {
    // A piece ends where a moment ends, so each piece orders its own moments.
    if (expected_ >= 0 && Count() - handedOut_ >= pieceLines_ && moment != moments_.back())
        HandOut(Count());
    // More lines than announced: the held lines may move, so no piece may still be converting.
    if (expected_ >= 0 && Count() == expected_ && !overflow_) {
        overflow_ = true;
        WaitForPieces();
    }
    if (blocks_.empty() || blockSize_ - blockUsed_ < line.size()) {
        blockSize_ = std::max(BlockBytes, line.size());
        blocks_.emplace_back(static_cast<char*>(MemoryPages::Allocate(blockSize_, true)));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    blockUsed_ += line.size();
    lines_.emplace_back(at, line.size());
    kinds_.push_back((unsigned char)std::clamp(kind, 0, 2));
    arrivals_.push_back(arrival);
    moments_.push_back(moment);
}

void ArchiveLineBatch::HandOut(qsizetype end) {
    // More lines than the table holds: the rest is converted at the end.
    if (end > expected_ || end == handedOut_) return;
    if (handedOut_ == 0) level_ = LevelOf(level_, FirstLine());
    {
        std::lock_guard lock(mutex_);
        Piece& piece = pieces_.emplace_back();
        piece.begin = handedOut_;
        piece.end = end;
        if (pieces_.size() > 1) piece.texts = std::make_unique<TextPool>();
    }
    handedOut_ = end;
    changed_.notify_one();
}

void ArchiveLineBatch::EndOfLines() {
    if (expected_ >= 0 && Count() == expected_) HandOut(Count());
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

void ArchiveLineBatch::ConvertPieces() {
    if (expected_ < 0) return;
    for (;;) {
        Piece* piece = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return nextPiece_ < pieces_.size() || ended_ || stopped_; });
            if (stopped_ || nextPiece_ == pieces_.size()) return;
            piece = &pieces_[nextPiece_++];
        }
        ConvertPiece(*piece, piece->texts ? *piece->texts : table_->FillTexts());
        Converted();
    }
}

ArchiveLineBatch::Piece* ArchiveLineBatch::Take() {
    std::lock_guard lock(mutex_);
    if (stopped_ || nextPiece_ == pieces_.size()) return nullptr;
    return &pieces_[nextPiece_++];
}

void ArchiveLineBatch::Converted() {
    {
        std::lock_guard lock(mutex_);
        ++converted_;
    }
    changed_.notify_all();
}

void ArchiveLineBatch::WaitForPieces() {
    // The pieces nobody took yet are converted here; then those of others are waited for.
    while (Piece* piece = Take()) {
        ConvertPiece(*piece, piece->texts ? *piece->texts : table_->FillTexts());
        Converted();
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return converted_ == pieces_.size() || stopped_; });
}

void ArchiveLineBatch::PutInOrder(qsizetype begin, qsizetype end) {
    // Lines of one moment came by their bytes; they go by arrival.
    for (qsizetype i = begin; i < end; ++i) order_[size_t(i)] = uint32_t(i);
    for (qsizetype from = begin; from < end;) {
        qsizetype to = from + 1;
        while (to < end && moments_[size_t(to)] == moments_[size_t(from)]) ++to;
        if (to - from > 1)
            std::sort(order_.begin() + from, order_.begin() + to,
                      [this](uint32_t a, uint32_t b) { return arrivals_[a] < arrivals_[b]; });
        from = to;
    }
}

std::string_view ArchiveLineBatch::FirstLine() const {
    // The first moment's line that came first.
    size_t first = 0;
    for (size_t i = 1; i < lines_.size() && moments_[i] == moments_[0]; ++i)
        if (arrivals_[i] < arrivals_[first]) first = i;
    return lines_[first];
}

std::string_view ArchiveLineBatch::Line(qsizetype row) const {
    return lines_[order_[size_t(row)]];
}

void ArchiveLineBatch::ConvertPiece(Piece& piece, TextPool& texts) {
    PutInOrder(piece.begin, piece.end);
    std::unique_ptr<LogRecordLineConverter> converters[3];
    std::vector<std::string_view> fields;
    for (qsizetype row = piece.begin; row < piece.end; ++row) {
        if (stop_ && stop_->IsRequested()) {
            {
                std::lock_guard lock(mutex_);
                stopped_ = true;
            }
            changed_.notify_all();
            return;
        }
        LogFileFormat::SplitFields(Line(row), fields);
        const int kind = kinds_[order_[size_t(row)]];
        auto& converter = converters[kind];
        if (!converter)
            converter =
                std::make_unique<LogRecordLineConverter>(*texts_, LogFileKind(kind), &texts);
        converter->ConvertRow(fields, level_, int(row + 1), table_->FillRow(row));
    }
}

bool ArchiveLineBatch::ConvertAll() {
    // Pieces cut anywhere but inside a moment, converted at once.
    const qsizetype count = Count();
    pieces_.clear();
    nextPiece_ = converted_ = 0;
    expected_ = count;
    table_->ResizeForFill(count);
    order_.resize(size_t(count));
    const int threads = int(
        std::clamp<qsizetype>(count / MinPieceLines, 1, std::max(1, QThread::idealThreadCount())));
    qsizetype begin = 0;
    for (int k = 0; k < threads && begin < count; ++k) {
        qsizetype end = k + 1 == threads ? count : std::max(begin + 1, count * (k + 1) / threads);
        while (end < count && moments_[size_t(end)] == moments_[size_t(end - 1)]) ++end;
        Piece& piece = pieces_.emplace_back();
        piece.begin = begin;
        piece.end = end;
        if (k > 0) piece.texts = std::make_unique<TextPool>();
        begin = end;
    }
    ended_ = true;
    RunParallel(threads, [&](int) { ConvertPieces(); });
    return !stopped_;
}

void ArchiveLineBatch::JoinTexts() {
    // Each later piece's ids become the table's, in piece order (ids follow first appearance).
    std::vector<std::vector<uint32_t>> ids(pieces_.size());
    for (size_t k = 1; k < pieces_.size(); ++k)
        ids[k] = table_->FillTexts().Absorb(*pieces_[k].texts);
    if (pieces_.size() > 1)
        RunParallel(int(pieces_.size() - 1), [&](int p) {
            const size_t k = size_t(p) + 1;
            const std::vector<uint32_t>& map = ids[k];
            for (qsizetype row = pieces_[k].begin; row < pieces_[k].end; ++row) {
                LogRow& r = table_->FillRow(row);
                r.statusId = map[r.statusId];
                r.ereignisId = map[r.ereignisId];
            }
        });
}

bool ArchiveLineBatch::Finish(int protocolLevel, const TranslationTable& logTexts, LogTable& table,
                              const StopRequest* stop) {
    if (stopped_ || (stop && stop->IsRequested())) return false;
    const bool whole = expected_ == Count() && handedOut_ == Count();
    if (!whole) {
        texts_ = &logTexts;
        table_ = &table;
        stop_ = stop;
        level_ = Count() > 0 ? LevelOf(protocolLevel, FirstLine()) : protocolLevel;
        stopped_ = false;
        if (!ConvertAll()) return false;
    }
    JoinTexts();
    return true;
}
