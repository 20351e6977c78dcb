#pragma once
// The record lines of an export, held as the database returns them (by date and time), put in
// arrival order within each moment, and turned into table rows by a few threads at once (each
// piece with converters and a text pool of its own, the pools joined into the table's at the end,
// as the loader does). When the number of lines is known beforehand, pieces are converted while
// later lines are still being read.
//
//   ArchiveLineBatch batch;
//   batch.Start(expected, level, texts, table, stop);      // optional: convert while reading
//   RunParallel(n, [&](int w) { if (w == 0) { read: batch.Add(...) ...; batch.EndOfLines(); }
//                               batch.ConvertPieces(); });
//   batch.Finish(level, texts, table, stop)                 // converts what is left
#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/log/TextPool.h"

class LogTable;
class LogRecordLineConverter;
class TranslationTable;

class ArchiveLineBatch {
public:
    // pieceLines: lines of a piece handed out while reading (at least; a piece ends with a moment).
    explicit ArchiveLineBatch(qsizetype pieceLines = 32768);
    ~ArchiveLineBatch();

    // Sizes `table` for `expected` lines and hands each finished piece to ConvertPieces. The
    // protocol level 0 is taken from the first line's field count.
    void Start(qsizetype expected, int protocolLevel, const TranslationTable& logTexts,
               LogTable& table, const StopRequest* stop);
    // The next line; `moment` (day and seconds) never falls below the previous line's.
    void Add(qint64 moment, qint64 arrival, std::string_view line, int kind);
    // No more lines come: the last piece is handed out, waiting converters end.
    void EndOfLines();
    // Converts handed-out pieces until the lines have ended and none is left (any thread).
    void ConvertPieces();

    qsizetype Count() const { return qsizetype(kinds_.size()); }
    // The protocol level the rows were converted with (known after the first line).
    int Level() const { return level_; }
    // The line at `row` of the result: by moment, then by arrival.
    std::string_view Line(qsizetype row) const;

    // Makes `table` hold one row per line, numbered from 1: the pieces converted while reading
    // are kept when they add up to all lines, else everything is converted here. The pools are
    // joined into the table's. False when stopped.
    bool Finish(int protocolLevel, const TranslationTable& logTexts, LogTable& table,
                const StopRequest* stop);

private:
    struct Piece {
        qsizetype begin = 0;
        qsizetype end = 0;
        std::unique_ptr<TextPool> texts;  // null for the first piece: the table's own
    };
    void PutInOrder(qsizetype begin, qsizetype end);
    std::string_view FirstLine() const;
    void HandOut(qsizetype end);
    Piece* Take();
    void Converted();
    void WaitForPieces();
    void ConvertPiece(Piece& piece, TextPool& texts);
    bool ConvertAll();
    void JoinTexts();

    // The line bytes in blocks that never move once filled: a view stays valid.
    struct FreeBlock {
        void operator()(char* block) const;
    };
    std::vector<std::unique_ptr<char[], FreeBlock>> blocks_;
    size_t blockUsed_ = 0;
    size_t blockSize_ = 0;
    std::vector<std::string_view> lines_;
    std::vector<unsigned char> kinds_;
    std::vector<qint64> arrivals_;
    std::vector<qint64> moments_;
    std::vector<uint32_t> order_;  // held index of each row

    // Converting while reading.
    const qsizetype pieceLines_;
    qsizetype expected_ = -1;  // -1: nothing started
    int level_ = 0;
    const TranslationTable* texts_ = nullptr;
    LogTable* table_ = nullptr;
    const StopRequest* stop_ = nullptr;
    qsizetype handedOut_ = 0;  // lines before this one are in pieces
    std::deque<Piece> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t nextPiece_ = 0;
    size_t converted_ = 0;
    bool overflow_ = false;
    bool ended_ = false;
    bool stopped_ = false;
};
