// Merge fuzz target: the input split at the first "\n~~\n" into two .ov4 files, checked and
// merged as the merge window does.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileMerge.h"

namespace {
// The process id keeps fuzzers running side by side from overwriting each other's files.
QString ScratchPath(int n) {
    const QString dir =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dir +
           QStringLiteral("/fuzz_merge_%1_%2.ov4").arg(QCoreApplication::applicationPid()).arg(n);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TranslationTable logTexts(QStringLiteral("LogTexts"));
    static const QStringList paths = {ScratchPath(1), ScratchPath(2)};
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf("\n~~\n");
    // The first part keeps its closing newline: "a\n~~\nb" is cut at 1 into "a\n" and "b". Without
    // a separator both files get the whole input, so it is merged with itself.
    const QByteArray parts[2] = {cut < 0 ? all : all.left(cut + 1),
                                 cut < 0 ? all : all.mid(cut + 4)};
    for (int i = 0; i < 2; ++i) {
        // Each file closes at the end of its pass, so its bytes are written out before the check
        // reads them.
        QFile file(paths[i]);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(parts[i]);
    }
    const MergeCheck check = CheckMergeFiles(paths);
    LogTable table;
    MergeOptions options;
    // Only the protocol version is taken from the check; the merge runs whatever else it found.
    options.protocolVersion = check.identity.ProtocolVersion;
    const MergeResult result = MergeLogFiles(paths, table, logTexts, options);
    if (result.outcome == MergeOutcome::Complete && table.RowCount() > qint64(size)) std::abort();
    return 0;
}
