// Test-data import fuzz target: any bytes as a test-data file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/app/TranslationTable.h"
#include "core/logfile/TestDataImport.h"

// tmpfs where there is one: saving syncs to disk, which would slow every run to a crawl.
static QString ScratchDir() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TranslationTable logTexts(QStringLiteral("LogTexts"));
    static const QString input =
        ScratchDir() +
        QStringLiteral("/fuzz_testdata_%1.csv").arg(QCoreApplication::applicationPid());
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    LogTable table;
    ModuleIdentity identity;
    ImportTestData(input, table, identity, logTexts);
    return 0;
}
