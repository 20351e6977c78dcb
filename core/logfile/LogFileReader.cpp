#include "core/logfile/LogFileReader.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/files/ParallelRun.h"
#include "core/logfile/LogFileBytes.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogScrambler.h"
#include "core/logfile/LogSliceParser.h"

namespace {

LoadResult Failed(LoadOutcome outcome, const char* messageKey = "") {
    LoadResult result;
    result.outcome = outcome;
    result.messageKey = QString::fromLatin1(messageKey);
    return result;
}

// Reads the identity line into `identity`; false, with `identity` untouched, when its protocol
// version cannot be converted.
bool ReadIdentity(std::string_view line, ModuleIdentity& identity,
                  const TranslationTable& mainTexts) {
    std::vector<std::string_view> fields;
    LogFileFormat::SplitFields(line, fields);
    const QString unknown = mainTexts.Lookup(QStringLiteral("strID_4"));
    QString texts[LogFileFormat::IdentityFieldCount];
    for (size_t i = 0; i < std::size(texts); ++i) {
        if (i >= fields.size() || fields[i].empty()) {
            texts[i] = unknown;
            continue;
        }
        QString text = AnsiCodec::Decode(QByteArrayView(fields[i].data(), fields[i].size()));
        if (i == 1) text = LogFileFormat::UnescapeLocation(text);
        texts[i] = LogFileFormat::UnescapeSemicolon(text);
    }
    // The identity changes only when the whole line could be read.
    ModuleIdentity read;
    read.ModuleName = texts[0];
    read.Location = texts[1];
    read.FirmwareVersion = texts[2];
    read.ProgramVersion = texts[3];
    read.ProtocolVersion = texts[4];
    read.ProtocolLevel = 0;
    if (fields.size() >= 5 && !fields[4].empty()) {
        bool failed = false;
        read.ProtocolLevel = LogFileFormat::ProtocolLevelFromVersion(texts[4], &failed);
        if (failed) return false;
    }
    identity = read;
    return true;
}

// Lines and key position at the start of the body (the record lines).
struct Body {
    const char* begin;
    const char* end;
    int key;  // 0-based
};

// While ProtocolLevel is 0 the field count of each record line decides it (13, 14, 15 or
// more): the first line that decides sets it for itself and every later line.
void FindProtocolLevel(const Body& body, LogSliceJob& job) {
    LogFileLines lines(body.begin, body.end);
    std::vector<char> text;
    const char* data = nullptr;
    size_t size = 0;
    int key = body.key;
    for (qint64 record = 0; record < job.announced && lines.Next(data, size); ++record) {
        text.resize(std::max(text.size(), size));
        LogScrambler::UnscrambleInto(data, text.data(), size, key);
        key = int((size_t(key) + size) % 27);
        size = LogFileFormat::RemoveBlanks(text.data(), size);
        const size_t fields = size_t(std::count(text.data(), text.data() + size, ';')) + 1;
        if (const int level = LogFileFormat::ProtocolLevelFromFieldCount(fields)) {
            job.level = level;
            job.levelFrom = record;
            return;
        }
    }
}

// Below this many bytes a slice costs more in threads than it wins.
constexpr qint64 MinSliceBytes = qint64(1) << 20;

int SliceCount(const Body& body, int requested) {
    if (requested > 0) return requested;
    const qint64 bySize = std::max<qint64>(1, (body.end - body.begin) / MinSliceBytes);
    return int(std::min<qint64>(QThread::idealThreadCount(), bySize));
}

// Where a slice starts and what its parser found.
struct Slice {
    const char* begin = nullptr;
    const char* end = nullptr;
    qint64 firstRecord = 0;
    int key = 0;
    LogFileLines::Count count;  // counted for the slices that follow it
    std::unique_ptr<TextPool> texts;
    std::unique_ptr<LogSliceParser> parser;
    // Progress, written by the slice's thread and read by the calling thread.
    std::atomic<qint64> done{0};
    std::atomic<bool> finished{false};
    std::mutex dateMutex;
    std::string dateText;
};

// Loads the bytes of an opened file into the emptied table.
LoadResult LoadBytes(const LogFileBytes& bytes, LogFileKind kind, LogTable& table,
                     ModuleIdentity& identity, const TranslationTable& mainTexts,
                     const LoadOptions& options) {
    const bool addRows = kind != LogFileKind::Unknown;
    const char* fileEnd = bytes.Data() + bytes.Size();
    LogFileLines lines(bytes.Data(), fileEnd);
    LogScrambler scrambler;
    std::string header;
    // A line the file does not have reads as empty.
    auto readLine = [&](bool count) {
        const char* data = nullptr;
        size_t size = 0;
        if (!lines.Next(data, size)) return std::string_view();
        header.assign(data, size);
        scrambler.Unscramble(header.data(), size, count);
        return std::string_view(header);
    };

    readLine(true);  // filler
    const auto announced = Formats::ParseInt32(readLine(true));
    if (!announced) return Failed(LoadOutcome::NotALogFile);
    const qint64 count = *announced;
    const qint64 step = LogFileProgressStep(count);
    if (!ReadIdentity(readLine(true), identity, mainTexts)) return Failed(LoadOutcome::NotALogFile);
    if (options.identityRead) options.identityRead(identity);

    LoadResult result;
    result.announced = count;
    result.knownExtension = addRows;
    const Body body{lines.Position(), fileEnd, scrambler.KeyPosition() - 1};
    LogSliceJob job;
    job.kind = kind;
    job.announced = std::max<qint64>(count, 0);
    job.stop = options.stop;
    job.progressStep = step;
    job.level = identity.ProtocolLevel;
    if (job.level == 0) {
        FindProtocolLevel(body, job);
        identity.ProtocolLevel = job.level;
    }

    auto cannotOpen = [&] {
        table.Clear();
        return Failed(LoadOutcome::CannotOpen, "strMsg_1");
    };
    const int sliceCount = SliceCount(body, options.slices);
    std::vector<Slice> slices(static_cast<size_t>(sliceCount));
    std::vector<const char*> cuts;
    for (int k = 0; k <= sliceCount; ++k) {
        const char* at = body.begin + (body.end - body.begin) * k / sliceCount;
        cuts.push_back(LogFileLines::LineStartFrom(at, body.begin, body.end));
    }
    try {
        if (addRows) {
            // Every record line takes a byte at least: a count beyond that cannot be true.
            table.ResizeForFill(std::min<qint64>(job.announced, body.end - body.begin));
            job.table = &table;
        }
        for (int k = 0; k < sliceCount; ++k) {
            Slice& slice = slices[size_t(k)];
            slice.begin = cuts[size_t(k)];
            slice.end = cuts[size_t(k) + 1];
            TextPool* texts = &table.FillTexts();
            if (k > 0 || !addRows) {
                slice.texts = std::make_unique<TextPool>();
                texts = slice.texts.get();
            }
            slice.parser = std::make_unique<LogSliceParser>(job, mainTexts, *texts);
        }
    } catch (const std::bad_alloc&) {
        return cannotOpen();
    }

    Progress progress;
    progress.announced = count;
    auto report = [&](qint64 rowsDone, std::string_view dateText) {
        progress.rowsDone = rowsDone;
        progress.dateText = QString::fromLatin1(dateText.data(), qsizetype(dateText.size()));
        options.progress(progress);
    };
    try {
        if (sliceCount == 1) {
            LogSliceParser::Progress perStep;
            if (options.progress)
                perStep = [&](qint64 record, std::string_view date) { report(record + 1, date); };
            slices[0].parser->Run(body.begin, body.end, 0, body.key, perStep);
        } else {
            std::latch counted(sliceCount - 1);
            auto work = [&](int k) {
                Slice& slice = slices[size_t(k)];
                if (k > 0) {
                    // Each thread but the first counts the slice before its own; together
                    // they give every slice its first record and key position.
                    Slice& before = slices[size_t(k) - 1];
                    before.count = LogFileLines::CountOf(before.begin, before.end);
                    counted.count_down();
                    counted.wait();
                    qint64 characters = body.key;
                    for (int j = 0; j < k; ++j) {
                        slice.firstRecord += slices[size_t(j)].count.lines;
                        characters += slices[size_t(j)].count.characters;
                    }
                    slice.key = int(characters % 27);
                } else {
                    slice.key = body.key;
                }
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
            auto whileWaiting = [&] {
                if (!options.progress) return;
                qint64 rowsDone = 0;
                Slice* current = nullptr;
                for (Slice& slice : slices) {
                    rowsDone += slice.done.load(std::memory_order_relaxed);
                    if (!current && !slice.finished.load(std::memory_order_acquire))
                        current = &slice;
                }
                if (rowsDone == reported || !current) return;
                reported = rowsDone;
                const std::lock_guard lock(current->dateMutex);
                report(rowsDone, current->dateText);
            };
            RunParallel(sliceCount, work, whileWaiting);
        }
    } catch (const std::bad_alloc&) {
        return cannotOpen();
    }

    qint64 recordsDone = 0;
    uint32_t sum = uint32_t(scrambler.Checksum());
    const LogSliceParser* checksumSlice = nullptr;
    const LogSliceParser* lastRecordSlice = nullptr;
    for (const Slice& slice : slices) {
        if (slice.parser->Cancelled()) {
            table.Clear();
            return Failed(LoadOutcome::Cancelled);
        }
        recordsDone += slice.parser->RecordsDone();
        sum += slice.parser->Sum();
        if (slice.parser->RecordsDone() > 0) lastRecordSlice = slice.parser.get();
        if (slice.parser->HasChecksumLine()) checksumSlice = slice.parser.get();
    }
    if (recordsDone < job.announced) {
        // The file ends early: its checksum line is missing.
        table.Clear();
        return Failed(LoadOutcome::ChecksumUnreadable, "strMsg_2");
    }
    if (addRows && sliceCount > 1) {
        // One pool: the texts of the later slices join the first slice's pool in file order,
        // and their rows take the pooled ids.
        std::vector<std::vector<uint32_t>> ids(static_cast<size_t>(sliceCount));
        for (size_t k = 1; k < slices.size(); ++k)
            ids[k] = table.FillTexts().Absorb(*slices[k].texts);
        RunParallel(sliceCount - 1, [&](int piece) {
            const size_t k = size_t(piece) + 1;
            const std::vector<uint32_t>& map = ids[k];
            bool same = true;
            for (size_t id = 0; id < map.size(); ++id) same = same && map[id] == id;
            if (same) return;
            const qint64 first = slices[k].firstRecord;
            for (qint64 row = first; row < first + slices[k].parser->RecordsDone(); ++row) {
                LogRow& r = table.FillRow(row);
                r.statusId = map[r.statusId];
                r.ereignisId = map[r.ereignisId];
            }
        });
    }
    if (options.progress && count > 0)
        report(count, lastRecordSlice ? lastRecordSlice->LastDateText() : std::string());

    std::optional<int> checksum;
    if (checksumSlice) {
        std::string text(checksumSlice->ChecksumLine());
        LogScrambler::UnscrambleInto(text.data(), text.data(), text.size(),
                                     checksumSlice->ChecksumKey());
        checksum = Formats::ParseInt32(text);
    }
    result.rowsLoaded = table.RowCount();
    if (!checksum) {
        table.Clear();
        result.rowsLoaded = 0;
        result.outcome = LoadOutcome::ChecksumUnreadable;
        result.messageKey = QStringLiteral("strMsg_2");
    } else if (*checksum != int32_t(sum)) {
        result.outcome = LoadOutcome::ChecksumDiffers;
        result.messageKey = QStringLiteral("strMsg_2");
    } else {
        result.outcome = LoadOutcome::Complete;
    }
    return result;
}

}  // namespace

LoadResult LoadLogFile(const QString& path, LogTable& table, ModuleIdentity& identity,
                       const TranslationTable& mainTexts, const LoadOptions& options) {
    for (int attempt = 0;; ++attempt) {
        table.Clear();
        LogFileBytes bytes;
        if (!bytes.Open(path)) return Failed(LoadOutcome::CannotOpen, "strMsg_1");
        const LoadResult result =
            LoadBytes(bytes, LogFileKindOf(path), table, identity, mainTexts, options);
        if (result.outcome == LoadOutcome::Cancelled || !bytes.Shrank()) return result;
        // Another process cut the file while it was read: what lay past its new end read as
        // zeros. The file is read once more as it is now; cut again, it ends as a file that
        // lacks its checksum line.
        table.Clear();
        if (attempt > 0) return Failed(LoadOutcome::ChecksumUnreadable, "strMsg_2");
    }
}
