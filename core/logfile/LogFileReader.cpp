#include "core/logfile/LogFileReader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileBytes.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogFileSlices.h"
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
                  const TranslationTable& logTexts) {
    std::vector<std::string_view> fields;
    LogFileFormat::SplitFields(line, fields);
    const QString unknown = logTexts.Lookup(QStringLiteral("strID_4"));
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

using Body = LogFileSlices::Body;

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

// The three lines before the records: filler, record count, identity.
struct Header {
    qint64 count = 0;  // as announced; may be negative
    Body body{};
    uint32_t sum = 0;  // plain codes of the header lines
};

// Reads the header and the identity; nothing when the count or the identity is unreadable.
std::optional<Header> ReadHeader(const LogFileBytes& bytes, ModuleIdentity& identity,
                                 const TranslationTable& logTexts) {
    const char* fileEnd = bytes.Data() + bytes.Size();
    LogFileLines lines(bytes.Data(), fileEnd);
    LogScrambler scrambler;
    std::string line;
    // A line the file does not have reads as empty.
    auto readLine = [&] {
        const char* data = nullptr;
        size_t size = 0;
        if (!lines.Next(data, size)) return std::string_view();
        line.assign(data, size);
        scrambler.Unscramble(line.data(), size, true);
        return std::string_view(line);
    };
    readLine();  // filler
    const auto announced = Formats::ParseInt32(readLine());
    if (!announced) return std::nullopt;
    if (!ReadIdentity(readLine(), identity, logTexts)) return std::nullopt;
    Header header;
    header.count = *announced;
    header.body = {lines.Position(), fileEnd, scrambler.KeyPosition() - 1};
    header.sum = uint32_t(scrambler.Checksum());
    return header;
}

// What every slice parser of this load shares; decides the protocol level of a file whose
// identity does not give it.
LogSliceJob MakeJob(LogFileKind kind, const Header& header, ModuleIdentity& identity,
                    const LoadOptions& options) {
    LogSliceJob job;
    job.kind = kind;
    job.announced = std::max<qint64>(header.count, 0);
    job.stop = options.stop;
    job.progressStep = LogFileProgressStep(header.count);
    job.level = identity.ProtocolLevel;
    if (job.level == 0) {
        FindProtocolLevel(header.body, job);
        identity.ProtocolLevel = job.level;
    }
    return job;
}

// The outcome by the checksum line of the parsed file.
LoadResult JudgeChecksum(const LogFileSlices& slices, uint32_t sum, LoadResult result,
                         LogTable& table) {
    std::optional<int> checksum;
    if (const LogSliceParser* slice = slices.ChecksumSlice()) {
        std::string text(slice->ChecksumLine());
        LogScrambler::UnscrambleInto(text.data(), text.data(), text.size(), slice->ChecksumKey());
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

// Loads the bytes of an opened file into the emptied table.
LoadResult LoadBytes(const LogFileBytes& bytes, LogFileKind kind, LogTable& table,
                     ModuleIdentity& identity, const TranslationTable& logTexts,
                     const LoadOptions& options) {
    const std::optional<Header> header = ReadHeader(bytes, identity, logTexts);
    if (!header) return Failed(LoadOutcome::NotALogFile);
    if (options.identityRead) options.identityRead(identity);
    const bool addRows = kind != LogFileKind::Unknown;
    LogSliceJob job = MakeJob(kind, *header, identity, options);

    Progress progress;
    progress.announced = header->count;
    LogFileSlices::Report report;
    if (options.progress) {
        report = [&](qint64 rowsDone, std::string_view dateText) {
            progress.rowsDone = rowsDone;
            progress.dateText = QString::fromLatin1(dateText.data(), qsizetype(dateText.size()));
            options.progress(progress);
        };
    }
    std::unique_ptr<LogFileSlices> slices;
    try {
        if (addRows) {
            // Every record line takes a byte at least: a count beyond that cannot be true.
            table.ResizeForFill(
                std::min<qint64>(job.announced, header->body.end - header->body.begin));
            job.table = &table;
        }
        slices = std::make_unique<LogFileSlices>(header->body, options.slices, job, logTexts,
                                                 addRows ? &table.FillTexts() : nullptr);
        slices->Parse(report);
    } catch (const std::bad_alloc&) {
        table.Clear();
        return Failed(LoadOutcome::CannotOpen, "strMsg_1");
    }

    if (slices->Stopped()) {
        table.Clear();
        return Failed(LoadOutcome::Cancelled);
    }
    if (slices->RecordsDone() < job.announced) {
        // The file ends early: its checksum line is missing.
        table.Clear();
        return Failed(LoadOutcome::ChecksumUnreadable, "strMsg_2");
    }
    if (addRows) slices->JoinTexts(table);
    if (report && header->count > 0) report(header->count, slices->LastDateText());

    LoadResult result;
    result.announced = header->count;
    result.knownExtension = addRows;
    return JudgeChecksum(*slices, header->sum + slices->Sum(), result, table);
}

}  // namespace

LoadResult LoadLogFile(const QString& path, LogTable& table, ModuleIdentity& identity,
                       const TranslationTable& logTexts, const LoadOptions& options) {
    for (int attempt = 0;; ++attempt) {
        table.Clear();
        LogFileBytes bytes;
        if (!bytes.Open(path)) return Failed(LoadOutcome::CannotOpen, "strMsg_1");
        const LoadResult result =
            LoadBytes(bytes, LogFileKindOf(path), table, identity, logTexts, options);
        if (result.outcome == LoadOutcome::Cancelled || !bytes.Shrank()) return result;
        // Another process cut the file while it was read: what lay past its new end read as
        // zeros. The file is read once more as it is now; cut again, it ends as a file that
        // lacks its checksum line.
        table.Clear();
        if (attempt > 0) return Failed(LoadOutcome::ChecksumUnreadable, "strMsg_2");
    }
}
