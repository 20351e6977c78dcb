#pragma once
// Saves the whole table as an .ov4 log file. Written through SafeFile: a cancelled or failed save
// leaves any existing file untouched. The record lines are formatted on all cores, block by block,
// and scrambled and written in table order.
#include <QString>
#include <cstdint>
#include <optional>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileProgress.h"

class TranslationTable;

enum class SaveOutcome {
    Complete,
    CannotCreate,  // message strMsg_1; nothing written
    Cancelled,     // nothing written
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::CannotCreate;
    // Key of the message to show in texts/SaveTexts.tsv; empty for none.
    QString messageKey;
    QString reason;  // the system's reason when CannotCreate (disk full, ...)
    qint64 rowsWritten = 0;
};

struct SaveOptions {
    ProgressCallback progress;
    const StopRequest* stop = nullptr;  // checked before every row
    std::optional<uint32_t> seed;       // filler seed; default from the clock
    int threads = 0;                    // formatting threads; 0 chooses by the cores
};

// Identity texts equal to strID_4 of `logTexts` ("unknown" in its language) are written empty.
SaveResult SaveLogFile(const QString& path, const LogTable& table, const ModuleIdentity& identity,
                       const TranslationTable& logTexts, const SaveOptions& options = {});
