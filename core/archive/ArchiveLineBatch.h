#pragma once
// The record lines of an export, as the database returns them (by date and time), put in arrival
// order within each moment and turned into table rows by a few threads at once, in pieces that end
// where a moment ends (each piece with converters and a text pool of its own, the pools joined
// into the table's at the end, as the loader does). When the number of lines is known beforehand,
// each piece is converted while later lines are still read, and its room is used again for the
// lines that follow; otherwise the pieces are held and converted at the end.
//
//   ArchiveLineBatch batch;
//   batch.Start(expected, level, texts, table, stop);      // optional: convert while reading
//   RunParallel(n, [&](int w) { if (w == 0) { read: batch.Add(...) ...; batch.EndOfLines(); }
//                               batch.ConvertPieces(); });
//   batch.Finish(level, texts, table, stop)                 // Again: read once more, without Start
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/StopRequest.h"
#include "core/log/TextPool.h"

class LogTable;
class TranslationTable;

class ArchiveLineBatch {
public:
    // pieceLines: lines of a piece at least (it ends where a moment ends).
    explicit ArchiveLineBatch(qsizetype pieceLines = 32768);
    ~ArchiveLineBatch();

    // Sizes `table` for `expected` lines and converts each finished piece in ConvertPieces. The
    // protocol level 0 is taken from the first line's field count.
    void Start(qsizetype expected, int protocolLevel, const TranslationTable& logTexts,
               LogTable& table, const StopRequest* stop);
    // The next line; `moment` (day and seconds) never falls below the previous line's.
    void Add(qint64 moment, qint64 arrival, std::string_view line, int kind);
    // No more lines come: the last piece is handed out, waiting converters end.
    void EndOfLines();
    // Converts handed-out pieces until the lines have ended and none is left (any thread).
    void ConvertPieces();

    qsizetype Count() const { return count_; }
    // The protocol level the rows were converted with (known after the first line).
    int Level() const { return level_; }

    enum class Result { Done, Stopped, Again };
    // Makes `table` hold one row per line, numbered from 1. Again: more lines came than
    // Start announced (the archive changed under the reader): read them again without Start.
    Result Finish(int protocolLevel, const TranslationTable& logTexts, LogTable& table,
                  const StopRequest* stop);

private:
    struct Piece {
        size_t index = 0;     // in reading order
        qsizetype begin = 0;  // table row of its first line
        std::string text;
        std::vector<uint32_t> ends;
        std::vector<qint64> moments;
        std::vector<qint64> arrivals;
        std::vector<unsigned char> kinds;
        std::vector<uint32_t> order;  // held index of each row: by moment, then arrival
        qsizetype Count() const { return qsizetype(kinds.size()); }
        std::string_view Held(size_t i) const;
        void Clear();
    };
    std::unique_ptr<Piece> NewPiece();
    void HandOut();
    void ConvertPiece(Piece& piece);
    bool ConvertHeld();
    void JoinTexts();
    static std::string_view FirstLine(const Piece& piece);

    const qsizetype pieceLines_;
    qsizetype count_ = 0;
    qsizetype handedOut_ = 0;
    int level_ = 0;
    bool converting_ = false;  // Start was called
    bool overflow_ = false;
    qsizetype expected_ = 0;
    const TranslationTable* texts_ = nullptr;
    LogTable* table_ = nullptr;
    const StopRequest* stop_ = nullptr;

    std::unique_ptr<Piece> filling_;            // the reader's
    std::vector<std::unique_ptr<Piece>> held_;  // without Start: every piece, converted at the end
    std::vector<std::pair<qsizetype, qsizetype>> ranges_;  // rows of each piece
    std::deque<TextPool> pools_;  // texts of each piece but the first (the table's own)

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Piece>> queue_;  // handed out, not yet taken
    std::vector<std::unique_ptr<Piece>> free_;  // converted: room for later lines
    bool ended_ = false;
    std::atomic<bool> stopped_ = false;
};
