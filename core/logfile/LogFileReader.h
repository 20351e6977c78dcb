#pragma once
// Loads a log file (.ov4, .ov3, .ov2) into an emptied table and sets the module identity.
#include <QString>
#include <functional>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileProgress.h"

class TranslationTable;

enum class LoadOutcome {
    Complete,            // all rows, checksum good
    ChecksumDiffers,     // rows kept, message strMsg_2
    ChecksumUnreadable,  // checksum line missing or no number: table emptied, message strMsg_2
    CannotOpen,          // message strMsg_1, table empty
    NotALogFile,         // count or identity line unreadable: table empty, no message
    Cancelled,           // table empty
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::CannotOpen;
    // Key of the message to show in texts/LoadTexts.tsv; empty for none.
    QString messageKey;
    qint64 announced = 0;        // line 2 (0 when unreadable)
    qint64 rowsLoaded = 0;       // rows in the table afterwards
    bool knownExtension = true;  // false: the file was read and checked, but no rows added
};

struct LoadOptions {
    ProgressCallback progress;
    const StopRequest* stop = nullptr;  // checked before every record line
    // Called once the identity line is read (the window rebuilds its HeaderLine).
    std::function<void(const ModuleIdentity&)> identityRead;
    // Slices of the file parsed at once, each on its own thread; 0 chooses by the cores and the
    // file's size. With one slice everything runs on the calling thread.
    int slices = 0;
};

// Empties `table`, then loads `path` into it. The file is mapped, the table sized once and
// the record lines parsed in slices on all cores, written in place in file order. Progress comes
// from the calling thread: every progress step with one slice, about every 20 ms with several.
// `logTexts` gives the event texts and the "unknown" text in its current language. `identity` gets
// the five texts and ProtocolLevel once the identity line is read; before that (a file that cannot
// be opened or is not a log file) it is left as it was. A file that another process cuts while it
// is loaded is read once more as it is then.
LoadResult LoadLogFile(const QString& path, LogTable& table, ModuleIdentity& identity,
                       const TranslationTable& logTexts, const LoadOptions& options = {});
