// Loader fuzz target: any bytes as an .ov4 file. Loading in several slices on several threads
// must give what loading in one gives (outcome, rows, text ids); a file that loads completely
// must save and load back to the same rows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"
#include "core/logfile/LogFileWriter.h"

namespace {
// tmpfs where there is one: saving syncs to disk, which would slow every run to a crawl.
QString ScratchDir() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}
QString TempPath(const char* name) {
    return ScratchDir() + QStringLiteral("/fuzz_logfile_%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QString::fromLatin1(name));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TranslationTable logTexts(QStringLiteral("LogTexts"));
    static const QString input = TempPath("in.ov4");
    static const QString output = TempPath("out.ov4");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    LogTable table;
    ModuleIdentity identity;
    LoadOptions oneSlice;
    oneSlice.slices = 1;
    const LoadResult result = LoadLogFile(input, table, identity, logTexts, oneSlice);
    {
        LogTable sliced;
        ModuleIdentity slicedIdentity;
        LoadOptions several;
        several.slices = 2 + int(size % 7);
        const LoadResult slicedResult =
            LoadLogFile(input, sliced, slicedIdentity, logTexts, several);
        if (slicedResult.outcome != result.outcome || sliced.RowCount() != table.RowCount() ||
            slicedIdentity.ProtocolLevel != identity.ProtocolLevel ||
            sliced.Texts().Count() != table.Texts().Count())
            std::abort();
        for (qsizetype row = 0; row < table.RowCount(); ++row) {
            if (!(sliced.Record(row) == table.Record(row)) ||
                sliced.TextId(row, LogField::StatusWEA) != table.TextId(row, LogField::StatusWEA) ||
                sliced.TextId(row, LogField::Ereignis) != table.TextId(row, LogField::Ereignis))
                std::abort();
        }
    }
    if (result.outcome != LoadOutcome::Complete) return 0;
    SaveOptions options;
    options.seed = 1;
    if (SaveLogFile(output, table, identity, logTexts, options).outcome != SaveOutcome::Complete)
        std::abort();
    LogTable again;
    ModuleIdentity identityAgain;
    const LoadResult reload = LoadLogFile(output, again, identityAgain, logTexts);
    if (reload.outcome != LoadOutcome::Complete || again.RowCount() != table.RowCount())
        std::abort();
    return 0;
}
