#pragma once
// The hidden test-data import: a header line with the module identity and one "#"-separated
// record line per row, read into an emptied table.
#include <QString>
#include <QStringList>

#include "core/app/StopRequest.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"

class TranslationTable;

enum class TestDataOutcome {
    Complete,
    CannotOpen,  // table empty, identity texts empty
    Stopped,     // a bad line: the rows before it are kept
    Cancelled,   // table empty
};

enum class TestDataProblem {
    None,
    ShortHeader,   // header line with fewer than five fields (or no header line)
    TooFewFields,  // record line with fewer than thirteen fields
    NotANumber,    // a field that must be a number is not
    BadDate,       // date not six digits or no valid day
    BadTime,       // time not six digits or no valid time of day
};

struct TestDataImportResult {
    TestDataOutcome outcome = TestDataOutcome::CannotOpen;
    TestDataProblem problem = TestDataProblem::None;
    qint64 lineNumber = 0;  // 1-based line of the file with the problem (header = 1)
    int fieldNumber = 0;    // 1-based field with the problem, 0 when not about one field
    qint64 rowsImported = 0;
    // Message for the user: key in the "TestDataImport" table and its %1.. values.
    QString messageKey;
    QStringList messageArgs;
};

struct TestDataImportOptions {
    const StopRequest* stop = nullptr;  // checked before every line
};

// Empties `table` and the five identity texts (ProtocolLevel is kept), then imports `path`.
// Event texts come from `logTexts` in its current language.
TestDataImportResult ImportTestData(const QString& path, LogTable& table, ModuleIdentity& identity,
                                    const TranslationTable& logTexts,
                                    const TestDataImportOptions& options = {});
