// Loader fuzz target for the older kinds: any bytes as an .ov3 or .ov2 file (the first byte
// chooses), loaded exactly as the program loads it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileReader.h"

namespace {
QString ScratchPath(const char* suffix) {
    const QString dir =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dir + QStringLiteral("/fuzz_legacy_%1.%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QString::fromLatin1(suffix));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TranslationTable logTexts(QStringLiteral("LogTexts"));
    static const QString paths[2] = {ScratchPath("ov3"), ScratchPath("ov2")};
    if (size < 1) return 0;
    const QString& input = paths[data[0] % 2];
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    LogTable table;
    ModuleIdentity identity;
    const LoadResult result = LoadLogFile(input, table, identity, logTexts);
    if (result.outcome == LoadOutcome::Complete && table.RowCount() > qint64(size)) std::abort();
    return 0;
}
