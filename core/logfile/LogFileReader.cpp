#include "core/logfile/LogFileReader.h"

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/ReadableFile.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogLineReader.h"
#include "core/logfile/LogRecordLineConverter.h"
#include "core/logfile/LogScrambler.h"

namespace {

LoadResult Failed(LoadOutcome outcome, const char* messageKey = "") {
    LoadResult result;
    result.outcome = outcome;
    result.messageKey = QString::fromLatin1(messageKey);
    return result;
}

// Reads the identity line into `identity`; false when its protocol version cannot be converted.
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
    identity.ModuleName = texts[0];
    identity.Location = texts[1];
    identity.FirmwareVersion = texts[2];
    identity.ProgramVersion = texts[3];
    identity.ProtocolVersion = texts[4];
    identity.ProtocolLevel = 0;
    if (fields.size() >= 5 && !fields[4].empty()) {
        bool failed = false;
        identity.ProtocolLevel = LogFileFormat::ProtocolLevelFromVersion(texts[4], &failed);
        if (failed) return false;
    }
    return true;
}

}  // namespace

LoadResult LoadLogFile(const QString& path, LogTable& table, ModuleIdentity& identity,
                       const TranslationTable& mainTexts, const LoadOptions& options) {
    table.Clear();
    if (!CheckReadableFile(path).ok) return Failed(LoadOutcome::CannotOpen, "strMsg_1");
    auto cancelled = [&] { return options.cancel && options.cancel->IsRequested(); };
    const LogFileKind kind = LogFileKindOf(path);
    const bool addRows = kind != LogFileKind::Unknown;

    LogScrambler scrambler;
    LogLineReader reader;
    if (!reader.Open(path)) return Failed(LoadOutcome::CannotOpen, "strMsg_1");

    char* line = nullptr;
    size_t size = 0;
    // A line the file does not have reads as empty.
    auto readLine = [&](bool count) {
        if (!reader.Next(line, size)) {
            line = nullptr;
            size = 0;
            return false;
        }
        scrambler.Unscramble(line, size, count);
        return true;
    };

    readLine(true);  // filler
    readLine(true);
    const auto announced = Formats::ParseInt32(std::string_view(line, size));
    if (!announced) return Failed(LoadOutcome::NotALogFile);
    const qint64 count = *announced;
    const qint64 step = LogFileProgressStep(count);

    readLine(true);
    if (!ReadIdentity(std::string_view(line, size), identity, mainTexts))
        return Failed(LoadOutcome::NotALogFile);
    if (options.identityRead) options.identityRead(identity);

    LoadResult result;
    result.announced = count;
    result.knownExtension = addRows;
    Progress progress;
    progress.announced = count;

    LogRecordLineConverter converter(mainTexts, kind);
    std::vector<std::string_view> fields;
    fields.reserve(16);
    LogRecord record;
    std::string_view dateText;
    for (qint64 i = 0; i < count; ++i) {
        if (cancelled()) {
            table.Clear();
            return Failed(LoadOutcome::Cancelled);
        }
        if (!readLine(true)) {
            // The file ends early: its checksum line is missing.
            table.Clear();
            return Failed(LoadOutcome::ChecksumUnreadable, "strMsg_2");
        }
        size = LogFileFormat::RemoveBlanks(line, size);
        LogFileFormat::SplitFields(std::string_view(line, size), fields);
        if (identity.ProtocolLevel == 0)
            identity.ProtocolLevel = LogFileFormat::ProtocolLevelFromFieldCount(fields.size());
        if (addRows) {
            converter.Convert(fields, identity.ProtocolLevel, int(i + 1), record);
            table.Append(record);
        }
        dateText = fields.size() > 3 ? fields[3] : std::string_view();
        if (options.progress && i % step == 0) {
            progress.rowsDone = i + 1;
            progress.dateText = QString::fromLatin1(dateText.data(), qsizetype(dateText.size()));
            options.progress(progress);
        }
    }
    if (options.progress && count > 0) {
        progress.rowsDone = count;
        progress.dateText = QString::fromLatin1(dateText.data(), qsizetype(dateText.size()));
        options.progress(progress);
    }

    readLine(false);
    const auto checksum = Formats::ParseInt32(std::string_view(line, size));
    result.rowsLoaded = table.RowCount();
    if (!checksum) {
        table.Clear();
        result.rowsLoaded = 0;
        result.outcome = LoadOutcome::ChecksumUnreadable;
        result.messageKey = QStringLiteral("strMsg_2");
    } else if (*checksum != scrambler.Checksum()) {
        result.outcome = LoadOutcome::ChecksumDiffers;
        result.messageKey = QStringLiteral("strMsg_2");
    } else {
        result.outcome = LoadOutcome::Complete;
    }
    return result;
}
