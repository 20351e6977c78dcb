/*
 * Merges several log files into one LogTable by time, dropping lines that are already there. The
 * check reads a file's announced count and identity line, compares module and location with the
 * first file and gathers the highest versions. MergeLogFiles then reads the records of each file
 * into a MergedList, and only when all files are read and their checksums match does it convert
 * the linked lines into table rows. A failing file or a cancel ends the merge with an empty table.
 */
#include "core/logfile/LogFileMerge.h"

#include <QFileInfo>
#include <cstring>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogRecordLineConverter.h"
#include "core/logfile/LogRecordLines.h"

namespace {

// A field the line does not have decodes to an empty text; CheckFile relies on this for the
// protocol, since four fields are enough there.
QString DecodeField(const std::vector<std::string_view>& fields, size_t index) {
    if (index >= fields.size()) return {};
    return AnsiCodec::Decode(QByteArrayView(fields[index].data(), qsizetype(fields[index].size())));
}

// Checks one file; false when it is faulty.
bool CheckFile(MergeFileInfo& file, bool first, MergeCheck& check) {
    auto fault = [&file](const char* key) {
        file.faultKey = QString::fromLatin1(key);
        return false;
    };
    const QFileInfo info(file.path);
    if (!info.exists() || info.isDir()) return fault("strFehlerFehlt");
    LogRecordLines lines;
    if (!lines.Open(file.path)) {
        file.messageKey = QStringLiteral("strMsg_1");
        return fault("strMsg_1");
    }
    const auto announced = lines.Announced();
    if (!announced) return fault("strFehlerAnzahl");
    file.announced = *announced;
    std::vector<std::string_view> fields;
    LogFileFormat::SplitFields(lines.Next(), fields);
    if (fields.size() < 4) return fault("strFehlerKennung");

    file.moduleName = LogFileFormat::UnescapeSemicolon(DecodeField(fields, 0));
    file.location =
        LogFileFormat::UnescapeSemicolon(LogFileFormat::UnescapeLocation(DecodeField(fields, 1)));
    file.version = LogFileFormat::UnescapeSemicolon(DecodeField(fields, 2));
    file.ovVersion = LogFileFormat::UnescapeSemicolon(DecodeField(fields, 3));
    file.protocol = LogFileFormat::UnescapeSemicolon(DecodeField(fields, 4));

    bool differs = false;
    // The first file sets the names the others are measured by, so it cannot differ itself.
    if (first) {
        check.identity.ModuleName = file.moduleName;
        check.identity.Location = file.location;
    }
    if (file.moduleName != check.identity.ModuleName) {
        ++check.differenceCount;
        differs = true;
    }
    if (file.location != check.identity.Location) {
        ++check.differenceCount;
        differs = true;
    }
    bool failed = false;
    // An empty merged version loses to any non-empty value, which is then taken over unparsed.
    // failed stays set once a compared part is no number, and is looked at after all three.
    auto takeHigher = [&failed](const QString& value, QString& merged) {
        if (IsHigherVersion(value, merged, &failed)) merged = value;
    };
    takeHigher(file.version, check.identity.FirmwareVersion);
    takeHigher(file.ovVersion, check.identity.ProgramVersion);
    takeHigher(file.protocol, check.identity.ProtocolVersion);
    if (failed) return fault("strFehlerVersion");
    file.state = differs ? MergeFileState::Differs : MergeFileState::Good;
    return true;
}

// The merged list: entries linked in chronological order, their lines in one arena.
class MergedList {
public:
    static constexpr int32_t Head = 0;  // the position before the first entry

    // Entry 0 is a sentinel without a line, so inserting before the first real entry needs no
    // special case; Count leaves it out.
    MergedList() { entries_.push_back({}); }

    int32_t Next(int32_t entry) const { return entries_[size_t(entry)].next; }
    qint64 Count() const { return qint64(entries_.size()) - 1; }

    // Inserts a line, scanning forward from the cursor; drops it when the line there is equal
    // (false then).
    bool Insert(int32_t& cursor, int32_t day, int32_t seconds, std::string_view line) {
        // The cursor only moves forward, so a record older than its predecessor in the same file
        // still lands behind it. With entries at 08:00 and 10:00, a line of 09:00 passes the
        // first, stops before the second and becomes the new cursor.
        for (;;) {
            const int32_t next = entries_[size_t(cursor)].next;
            if (next < 0) {
                cursor = Add(cursor, day, seconds, line);
                return true;
            }
            const Entry& e = entries_[size_t(next)];
            // Each entry reached on the way is compared, the length first. On a match the cursor
            // stays in front of that entry, so a further copy is caught by it too.
            if (e.length == line.size() &&
                std::memcmp(arena_.data() + e.offset, line.data(), line.size()) == 0)
                return false;  // duplicate
            // Strictly later: a line of the same second goes behind the entries already there, so
            // files merged earlier come first.
            if (e.day > day || (e.day == day && e.seconds > seconds)) {
                cursor = Add(cursor, day, seconds, line);
                return true;
            }
            cursor = next;
        }
    }

    // The view points into arena_, which an Insert may move; use it only while nothing is
    // inserted.
    std::string_view Line(int32_t entry) {
        const Entry& e = entries_[size_t(entry)];
        return std::string_view(arena_.data() + e.offset, e.length);
    }
    char* MutableLine(int32_t entry) { return arena_.data() + entries_[size_t(entry)].offset; }

private:
    struct Entry {
        size_t offset = 0;
        uint32_t length = 0;
        int32_t day = 0;
        int32_t seconds = 0;
        int32_t next = -1;
    };
    // Entries link by index, not by pointer, because entries_ may reallocate while growing; new
    // ones go at the end and only next puts them in order.
    int32_t Add(int32_t after, int32_t day, int32_t seconds, std::string_view line) {
        Entry e;
        e.offset = arena_.size();
        e.length = uint32_t(line.size());
        e.day = day;
        e.seconds = seconds;
        e.next = entries_[size_t(after)].next;
        arena_.insert(arena_.end(), line.begin(), line.end());
        const auto index = int32_t(entries_.size());
        entries_.push_back(e);
        entries_[size_t(after)].next = index;
        return index;
    }

    std::vector<Entry> entries_;
    std::vector<char> arena_;
};

}  // namespace

// Parts compare as numbers from left to right: "4.10" is higher than "4.9". Equal versions, or
// ones with different part counts, count as not higher.
bool IsHigherVersion(const QString& a, const QString& b, bool* failed) {
    if (a.isEmpty()) return false;
    if (b.isEmpty()) return true;
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    if (partsA.size() != partsB.size()) return false;
    for (qsizetype i = 0; i < partsA.size(); ++i) {
        const auto x = Formats::ParseInteger(QStringView(partsA[i]));
        const auto y = Formats::ParseInteger(QStringView(partsB[i]));
        if (!x || !y) {
            *failed = true;
            return false;
        }
        if (*y < *x) return true;
        if (*x < *y) return false;
    }
    return false;
}

void CheckMergeFile(MergeCheck& check, const QString& path) {
    MergeFileInfo file;
    file.path = path;
    if (!CheckFile(file, check.files.isEmpty(), check)) {
        file.state = MergeFileState::Faulty;
        ++check.faultyCount;
    }
    check.files.append(file);
}

MergeCheck CheckMergeFiles(const QStringList& paths) {
    MergeCheck check;
    for (const QString& path : paths) CheckMergeFile(check, path);
    return check;
}

bool MergeResult::HasErrors() const {
    for (const auto& file : report)
        if (file.errors > 0) return true;
    return false;
}

MergeResult MergeLogFiles(const QStringList& paths, LogTable& table,
                          const TranslationTable& logTexts, const MergeOptions& options) {
    table.Clear();
    MergeResult result;
    auto cancelled = [&] { return options.stop && options.stop->IsRequested(); };
    // Rows may already be in the table when a cancel comes late, so every failure clears it; the
    // report gathered so far stays in the result.
    auto fail = [&](MergeOutcome outcome, const char* key, const QString& path) {
        table.Clear();
        result.outcome = outcome;
        result.messageKey = QString::fromLatin1(key);
        result.failedPath = path;
        return result;
    };

    MergedList merged;
    std::vector<std::string_view> fields;
    for (qsizetype fileIndex = 0; fileIndex < paths.size(); ++fileIndex) {
        const QString& path = paths[fileIndex];
        if (cancelled()) return fail(MergeOutcome::Cancelled, "", {});
        // Each file starts again at the head, as its records may belong before those of the files
        // already merged.
        int32_t cursor = MergedList::Head;
        LogRecordLines lines;
        if (!lines.Open(path)) return fail(MergeOutcome::CannotOpen, "strMsg_1", path);
        const qint64 count = lines.Announced().value_or(0);
        MergeFileReport report;
        report.fileName = QFileInfo(path).fileName();
        report.announced = count;
        Progress progress;
        progress.announced = count;
        progress.fileName = report.fileName;
        progress.fileIndex = int(fileIndex);
        const qint64 step = LogFileProgressStep(count);
        lines.Next();  // identity line: taken from the check

        for (qint64 k = 1; k <= count; ++k) {
            if (cancelled()) return fail(MergeOutcome::Cancelled, "", {});
            // The first record reports, then each step-th after it: with a step of 100, records 1,
            // 101 and 201.
            if (options.progress && (k - 1) % step == 0) {
                progress.rowsDone = k;
                options.progress(progress);
            }
            switch (lines.NextRecord()) {
                case LogRecordLines::Record::Cut:
                    return fail(MergeOutcome::CannotOpen, "strMsg_1", path);
                case LogRecordLines::Record::Undated:
                    ++report.errors;
                    continue;
                case LogRecordLines::Record::Dated:
                    break;
            }
            if (!merged.Insert(cursor, int32_t(lines.Day()), lines.Seconds(), lines.Text()))
                ++result.duplicates;
        }
        result.report.append(report);
        // Checked after the announced records have been read; on a mismatch nothing from this
        // file, or from those before it, reaches the table.
        if (!lines.ChecksumMatches()) return fail(MergeOutcome::ChecksumError, "strMsg_2", path);
    }

    int level = options.protocolLevel;
    if (level == 0 && !options.protocolVersion.isEmpty()) {
        bool failed = false;
        level = LogFileFormat::ProtocolLevelFromVersion(options.protocolVersion, &failed);
    }
    LogRecordLineConverter converter(logTexts, LogFileKind::Ov4);
    LogRecord record;
    int position = 0;
    for (int32_t e = merged.Next(MergedList::Head); e >= 0; e = merged.Next(e)) {
        if (cancelled()) return fail(MergeOutcome::Cancelled, "", {});
        LogFileFormat::SplitFields(merged.Line(e), fields);
        // Without a level from the options, the first line whose field count yields one decides
        // for itself and all lines after it.
        if (level == 0) level = LogFileFormat::ProtocolLevelFromFieldCount(fields.size());
        converter.Convert(fields, level, ++position, record);
        table.Append(record);
    }
    result.protocolLevel = level;
    result.outcome = MergeOutcome::Complete;
    return result;
}
