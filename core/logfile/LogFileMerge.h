#pragma once
// Check and merge of several .ov4 files of one module into one chronological log.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileProgress.h"

class TranslationTable;

enum class MergeFileState { Added, Good, Differs, Faulty };

struct MergeFileInfo {
    QString path;
    MergeFileState state = MergeFileState::Added;
    QString moduleName;
    QString location;  // escapes replaced back
    QString version;
    QString ovVersion;
    QString protocol;
    std::optional<qint64> announced;  // line 2
    QString messageKey;               // strMsg_1 when the file could not be opened
    QString faultKey;  // why the file is faulty: a key of the MergeTexts table; else empty
};

struct MergeCheck {
    QList<MergeFileInfo> files;
    int faultyCount = 0;
    int differenceCount = 0;  // one per differing module name, one per differing location
    // Module name and location of the first file; the highest of each version. Empty texts
    // stand for unknown. ProtocolLevel is 0.
    ModuleIdentity identity;
};

// Checks every file in list order (runs in the calling thread; reads only the first 3 lines).
MergeCheck CheckMergeFiles(const QStringList& paths);
// Checks one more file and appends it to `check`; the first file of a check sets the merged
// module name and location. Lets a window show its progress between two files.
void CheckMergeFile(MergeCheck& check, const QString& path);

// Whether version a is higher than b: empty a no, empty b yes, differing part counts no, else the
// first differing numeric part decides. *failed is set when a compared part is no number.
bool IsHigherVersion(const QString& a, const QString& b, bool* failed);

struct MergeFileReport {
    QString fileName;  // without folder
    qint64 announced = 0;
    qint64 errors = 0;  // record lines whose date or time was unreadable (dropped)
};

enum class MergeOutcome {
    Complete,
    CannotOpen,     // strMsg_1 + new line + "[path]"; also a record line of fewer than 4 fields
    ChecksumError,  // strMsg_2
    Cancelled,
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Cancelled;
    QString messageKey;             // key in the MergeTexts table; empty for none
    QString failedPath;             // the file of a CannotOpen or ChecksumError
    QList<MergeFileReport> report;  // one per file merged so far, in list order
    int protocolLevel = 0;          // level used for Temperatur and Luftfeuchte
    qint64 duplicates = 0;          // record lines dropped because an equal line was merged
    bool HasErrors() const;
};

struct MergeOptions {
    ProgressCallback progress;
    const StopRequest* stop = nullptr;  // checked before every file and every record
    // Level for Temperatur/Luftfeuchte. 0: derived like the loader does, from the protocol
    // version given here or else from the first record lines' field counts.
    int protocolLevel = 0;
    QString protocolVersion;
};

// Empties `table`, merges the files and fills it (Position 1..n in merged order). On any
// outcome but Complete the table is left empty.
MergeResult MergeLogFiles(const QStringList& paths, LogTable& table,
                          const TranslationTable& logTexts, const MergeOptions& options = {});
