/*
 * Writes a table as a scrambled text file: a line of random filler, the row count, the identity
 * line, the record lines and last the checksum. The three header lines go through the scrambler
 * first, because the record blocks continue from the key position they leave. Worker threads then
 * format and scramble the blocks, passing the key position from one block to the next, while
 * finished blocks are written in order and their sums added to the one running scrambler. The
 * checksum line can therefore be built only after the last block, and the commit comes after that.
 */
#include "core/logfile/LogFileWriter.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/files/ParallelRun.h"
#include "core/files/PosixFile.h"
#include "core/files/SafeFile.h"
#include "core/logfile/BlockChain.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogScrambler.h"
#include "core/logfile/RecordLineFormatter.h"

namespace {

// Rows formatted at once by one thread (about 600 KB of text).
constexpr qint64 BlockRows = 8192;

void AppendInt(std::string& out, qint64 value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(res.ptr - buf));
}

QByteArray IdentityField(const QString& value, const QString& unknown, bool location) {
    if (value == unknown) return {};
    QString text = LogFileFormat::EscapeSemicolon(value);
    if (location) text = LogFileFormat::EscapeLocation(text);
    return RecordLineFormatter::Storable(AnsiCodec::Encode(text));
}

// Scrambles the plain lines of `text` (each ending in CR LF) in place, the first character at the
// 0-based key position `position`; returns the sum of the plain codes.
uint32_t ScrambleLines(std::string& text, int position) {
    // CR and LF stay unscrambled and do not move the key position: from position 25, a line of 5
    // characters leaves the next one at 30 % 27 = 3. The search relies on a CR after every line
    // and none within it.
    uint32_t sum = 0;
    char* p = text.data();
    char* const end = p + text.size();
    while (p < end) {
        char* lineEnd = static_cast<char*>(std::memchr(p, '\r', size_t(end - p)));
        const size_t size = size_t(lineEnd - p);
        sum += LogScrambler::ScrambleAt(p, size, position);
        position = int((size_t(position) + size) % 27);
        p = lineEnd + 2;
    }
    return sum;
}

}  // namespace

SaveResult SaveLogFile(const QString& path, const LogTable& table, const ModuleIdentity& identity,
                       const TranslationTable& logTexts, const SaveOptions& options) {
    SaveResult result;
    // Without a stop request the save cannot be cancelled.
    auto cancelled = [&] { return options.stop && options.stop->IsRequested(); };
    auto stopped = [&] {
        result.outcome = SaveOutcome::Cancelled;
        return result;
    };
    if (cancelled()) return stopped();
    // Sets the row count back to 0, since blocks may already have been counted when a later write
    // fails.
    auto cannotCreate = [&](const QString& reason) {
        result.outcome = SaveOutcome::CannotCreate;
        result.reason = reason;
        result.messageKey = QStringLiteral("strMsg_1");
        result.rowsWritten = 0;
        return result;
    };

    SafeFile file(path);
    if (!file.Open()) return cannotCreate(file.ErrorString());
    LogScrambler scrambler;
    std::string text;
    // Scrambles the plain lines of `text` (each ending in CR LF) in place and writes them.
    auto write = [&](std::string& chunk) {
        // Each LF stands for two characters, CR and LF, that use no key value: "ab" CR LF moves
        // the key by 2. KeyPosition counts from 1, ScrambleLines from 0.
        scrambler.Skip(chunk.size() - 2 * size_t(std::count(chunk.begin(), chunk.end(), '\n')),
                       ScrambleLines(chunk, scrambler.KeyPosition() - 1));
        return file.Write(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
    };

    std::mt19937 random(options.seed ? *options.seed
                                     : uint32_t(QDateTime::currentMSecsSinceEpoch()));
    const int fillerLength = std::uniform_int_distribution<int>(1, 19)(random);
    // These codes hold no CR or LF, so the filler stays one line. Its random length also shifts
    // the key position at which all later lines begin.
    std::uniform_int_distribution<int> code(32, 125);
    for (int i = 0; i < fillerLength; ++i) text += char(code(random));
    text += "\r\n";
    const qint64 rowCount = table.RowCount();
    AppendInt(text, rowCount);
    text += "\r\n";
    const QString unknown = logTexts.Lookup(QStringLiteral("strID_4"));
    QByteArray identityLine = IdentityField(identity.ModuleName, unknown, false);
    identityLine += ';';
    identityLine += IdentityField(identity.Location, unknown, true);
    identityLine += ';';
    identityLine += IdentityField(identity.FirmwareVersion, unknown, false);
    identityLine += ';';
    identityLine += IdentityField(identity.ProgramVersion, unknown, false);
    identityLine += ';';
    identityLine += IdentityField(identity.ProtocolVersion, unknown, false);
    text.append(identityLine.constData(), size_t(identityLine.size()));
    text += "\r\n";
    bool ok = write(text);

    const qint64 step = LogFileProgressStep(rowCount);
    Progress progress;
    progress.announced = rowCount;
    auto report = [&](qint64 row) {
        progress.rowsDone = row + 1;
        const auto datum = table.Datum(row);
        progress.dateText = datum ? Formats::FormatDate(*datum) : QString();
        options.progress(progress);
    };
    // Rounded up: 8193 rows make 2 blocks, an empty table makes none.
    const qint64 blocks = (rowCount + BlockRows - 1) / BlockRows;
    const int threads = int(std::min<qint64>(
        options.threads > 0 ? options.threads : QThread::idealThreadCount(), blocks));
    // One formatter per worker, made by that worker on its first block, so that none is shared
    // between threads.
    std::vector<std::unique_ptr<RecordLineFormatter>> lines(size_t(std::max(threads, 1)));
    // Each block is scrambled by the thread that formats it, from the key position at which the
    // blocks before it end (handed on as soon as its length is known); its plain-code sum is kept
    // for the checksum.
    BlockChain positions(blocks, scrambler.KeyPosition() - 1);
    std::vector<uint32_t> sums(static_cast<size_t>(blocks));
    auto build = [&](qint64 block, int worker, std::string& out) {
        auto& own = lines[size_t(worker)];
        const qint64 first = block * BlockRows;
        const qint64 last = std::min(rowCount, first + BlockRows);
        qint64 row = first;
        try {
            if (!own) own = std::make_unique<RecordLineFormatter>(table);
            // A cancel can leave the block short, so the length below is worked out from `row`,
            // not from `last`.
            for (; row < last && !cancelled(); ++row) own->Append(out, row);
        } catch (...) {
            // The next block waits for this one's end position, so a failure must be handed on too
            // or that wait would have no answer.
            positions.Pass(block, BlockChain::Broken);
            throw;
        }
        const int start = positions.Wait(block);
        if (start == BlockChain::Broken) {
            positions.Pass(block, BlockChain::Broken);
            return;
        }
        const size_t plain = out.size() - 2 * size_t(row - first);  // every line ends in CR LF
        // Passed on before scrambling, so that the next block can scramble at the same time. From
        // position 5, 300 plain characters give 305 % 27 = 8.
        positions.Pass(block, int((size_t(start) + plain) % 27));
        sums[size_t(block)] = ScrambleLines(out, start);
    };
    auto take = [&](qint64 block, std::string& out) {
        if (cancelled()) return false;
        const qint64 first = block * BlockRows;
        const qint64 last = std::min(rowCount, first + BlockRows);
        // Starts at the first multiple of `step` in the block: with first = 8192 and step = 1000
        // that is row 9000.
        if (options.progress)
            for (qint64 row = (first + step - 1) / step * step; row < last; row += step)
                report(row);
        // Counts all rows of the block, which relies on a block cut short by a stop request being
        // turned away above.
        scrambler.Skip(out.size() - 2 * size_t(last - first), sums[size_t(block)]);
        ok = file.Write(QByteArrayView(out.data(), qsizetype(out.size())));
        result.rowsWritten = last;
        return ok;
    };
    try {
        if (ok) RunInOrder(blocks, threads, build, take);
    } catch (const std::bad_alloc&) {
        return cannotCreate(PosixFile::ErrorText(ENOMEM));
    }
    // A cancel takes precedence over a write error. From here on the save is no longer stopped.
    if (cancelled()) return stopped();
    if (options.progress && rowCount > 0 && ok) report(rowCount - 1);
    if (ok) {
        text.clear();
        // Taken before this line is written, so the sum covers everything above it but not its own
        // digits.
        AppendInt(text, scrambler.Checksum());
        text += "\r\n";
        ok = write(text);
    }
    if (!ok || !file.Commit()) return cannotCreate(file.ErrorString());
    result.outcome = SaveOutcome::Complete;
    return result;
}
