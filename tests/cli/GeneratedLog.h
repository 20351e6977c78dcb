#pragma once
// orvane4-cli's path and generated .ov4 files for the command-line tests.
#include <gtest/gtest.h>

#include "core/app/TranslationTable.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"
#include "core/logfile/LogFileWriter.h"
#include "testlog/LogGenerator.h"
#include "tests/support/TestSupport.h"

inline QString CliPath() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

// A saved log of `rows` generated rows at `path`; returns the path.
inline QString WriteGeneratedLog(const QString& path, qsizetype rows) {
    LogTable table;
    LogGenerator::FillRows(table, rows, LogGeneratorOptions{});
    ModuleIdentity identity;
    identity.ModuleName = QStringLiteral("SWM 1");
    identity.ProtocolVersion = QStringLiteral("1.5");
    const TranslationTable texts(QStringLiteral("LogTexts"));
    EXPECT_EQ(SaveLogFile(path, table, identity, texts).outcome, SaveOutcome::Complete);
    return path;
}
