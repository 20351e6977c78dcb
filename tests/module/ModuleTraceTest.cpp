/*
 * Covers the trace of module traffic, which stamps each text with the time and a direction marker
 * and sends it to a list, a debug file, both or neither. ModuleTrace forms and routes the lines,
 * and DebugFile appends bytes and moves its content to one previous file when the limit would be
 * passed. Tests that write files do so in a QTemporaryDir, which deletes its folder on
 * destruction.
 */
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
        // The cases share one path, so a file left by one of them would falsify the next one's
        // checks.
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
    // The folder "missing" is never created, so opening fails, and the raw list must still get its
    // line.
    ModuleTrace trace(true, &rawLines, true, QDir(dir.path()).filePath("missing/DebugFile.txt"));
    trace.Trace(QStringLiteral("x"), TraceDirection::Note);
    EXPECT_EQ(rawLines.size(), 1);
}

}  // namespace

namespace {

TEST(DebugFileTest, RotatesAtItsLimitKeepingOnePreviousFileOwnerOnly) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("DebugFile.txt");
    const QString previous = QDir(dir.path()).filePath("DebugFile.old.txt");
    EXPECT_EQ(DebugFile::PreviousPath(path), previous);
    DebugFile file(path, 100);
    const QByteArray line(40, 'a');
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(file.Append(line + QByteArray::number(i) + "\r\n"));
    // 43 bytes a line: two fit under 100, the third starts a new file.
    QFile current(path), old(previous);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(current.readAll(), line + "6\r\n");
    EXPECT_EQ(old.readAll(), line + "4\r\n" + line + "5\r\n");
    // With the owner and user bits masked out nothing may remain, so group and others have no
    // access.
    EXPECT_EQ(current.permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ModuleTraceTest, ControlCharactersAreShownEscaped) {
    EXPECT_EQ(ModuleTrace::Visible(QStringLiteral("1#a\tb#$84")), QStringLiteral("1#a\tb#$84"));
    // Tab is the one control character left as it is. 0x7f and 0x9b are escaped too, while 0xe4 is
    // a printable Latin-1 letter.
    EXPECT_EQ(ModuleTrace::Visible(QString::fromLatin1("\x1b[2J\x07\r\n\x7f\x9b\xe4")),
              QString::fromLatin1("\\x1b[2J\\x07\\x0d\\x0a\\x7f\\x9b\xe4"));
}

}  // namespace
