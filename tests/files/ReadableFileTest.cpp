#include "core/files/ReadableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/IniFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Nothing but a regular file is opened: a FIFO without a writer would block open() for ever,
// /dev/zero would fill the memory.
TEST(ReadableFile, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("Config.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString regular = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(regular, "abc"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(regular, link));

    QByteArray bytes;
    for (const QString& path :
         {fifo, QStringLiteral("/dev/zero"), dir.path(), dir.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(CheckReadableFile(path).ok);
        EXPECT_FALSE(ReadWholeFile(path, bytes));
    }
    const ReadableFile check = CheckReadableFile(link);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.size, 3);
    ASSERT_TRUE(ReadWholeFile(link, bytes));
    EXPECT_EQ(bytes, "abc");

    // Config.ini as a FIFO reads as a missing file, at once.
    IniFile ini;
    EXPECT_FALSE(ini.Load(fifo));
    EXPECT_TRUE(ini.Sections().isEmpty());
}

}  // namespace
