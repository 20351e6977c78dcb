#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/module/ModuleTrace.h"

namespace {

TEST(ModuleTraceTest, LineFormAndMarkers) {
    const QDateTime when(QDate(2020, 6, 4), QTime(14, 3, 7));
    EXPECT_EQ(ModuleTrace::Line(when, "1#$84", TraceDirection::Out),
              QStringLiteral("04.06.2020 14:03:07  >>  1#$84"));
    EXPECT_EQ(ModuleTrace::Line(when, "x", TraceDirection::In),
              QStringLiteral("04.06.2020 14:03:07  <<  x"));
    EXPECT_EQ(ModuleTrace::Line(when, "note", TraceDirection::Note),
              QStringLiteral("04.06.2020 14:03:07  --  note"));
}

TEST(ModuleTraceTest, RawListAndDebugFileFollowTheModes) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("DebugFile.txt");
    struct Case {
        bool raw, debug;
        int lines;
        bool fileWritten;
    };
    for (const Case& c : {Case{false, false, 0, false}, Case{true, false, 2, false},
                          Case{false, true, 0, true}, Case{true, true, 2, true}}) {
        QFile::remove(file);
        QStringList rawLines;
        ModuleTrace trace(c.raw, &rawLines, c.debug, file);
        trace.Trace(QStringLiteral("1#$84"), TraceDirection::Out);
        trace.TraceBytes("1#x#$0", TraceDirection::In);
        EXPECT_EQ(rawLines.size(), c.lines);
        EXPECT_EQ(QFile::exists(file), c.fileWritten);
        if (c.fileWritten) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(bytes.count("\r\n"), 2);
            EXPECT_TRUE(bytes.contains("  >>  1#$84\r\n"));
            EXPECT_TRUE(bytes.contains("  <<  1#x#$0\r\n"));
        }
    }
    // A file that cannot be opened is skipped without a word.
    QStringList rawLines;
    ModuleTrace trace(true, &rawLines, true, QDir(dir.path()).filePath("missing/DebugFile.txt"));
    trace.Trace(QStringLiteral("x"), TraceDirection::Note);
    EXPECT_EQ(rawLines.size(), 1);
}

}  // namespace
