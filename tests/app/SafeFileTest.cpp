/*
 * Checks file writing that either replaces the target completely or leaves it as it was. Data goes
 * into a temporary file in the target's folder, and only Commit puts that in place of the target;
 * cancelling, destroying or failing must leave the old content and no temporary behind. The tests
 * read the folder, the modes and the bytes directly to prove this, also on a disk that has run
 * full. Appending follows different rules and is tested last.
 */
#include "core/app/SafeFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/PosixFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Hidden names are listed too, so that a temporary starting with a dot could not escape the
// checks.
QStringList Temporaries(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (SafeFile::IsTemporaryName(name)) found << name;
    return found;
}

// Returns only the permission bits, and 0 when the file cannot be examined, which equals none of
// the modes expected here.
mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The pattern repeats after 23 bytes. As 23 divides no power of two, a block of such a size that
// is lost, doubled or swapped shifts the letters and shows in the comparison.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + i % 23);
    return bytes;
}

TEST(SafeFile, ReplacesTheFileKeepingItsModeAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ov4"));
    ASSERT_TRUE(WriteFile(path, "old"));
    ::chmod(QFile::encodeName(path).constData(), 0640);

    SafeFile file(path);
    ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
    const QByteArray big = Pattern(3 * 1024 * 1024 + 17);  // beyond the buffer
    ASSERT_TRUE(file.Write("head,"));
    ASSERT_TRUE(file.Write(big));
    // A short piece, a long one and one through the device must end up in this order, so both ways
    // of writing have to share one sequence.
    ASSERT_EQ(file.Device()->write("tail"), 4);
    EXPECT_EQ(ReadFile(path), "old");  // nothing visible before the commit
    ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
    EXPECT_EQ(ReadFile(path), "head," + big + "tail");
    // The content now lives in a new file, so the old mode 0640 had to be carried over.
    EXPECT_EQ(ModeOf(path), mode_t(0640));
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
}

TEST(SafeFile, OwnerOnlyNewFileAndSymbolicLinkKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.txt"));
    SafeFile file(path);
    // Has to come before Open, which creates the file the mode is meant for.
    file.SetOwnerOnly();
    ASSERT_TRUE(file.Open() && file.Write("x") && file.Commit());
    EXPECT_EQ(ModeOf(path), mode_t(0600));

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    QString error;
    // Replacing the link's own name would leave a regular file there and the old text in the real
    // one. The link has to be followed to its target first.
    ASSERT_TRUE(WriteFileSafely(link, "through the link", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(path), "through the link");
}

TEST(SafeFile, NotCommittedLeavesTheTargetUntouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(WriteFile(path, "old"));
    {
        SafeFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(Pattern(2 * 1024 * 1024)));
        // The temporary exists while writing goes on and lies in the target's folder. Leaving the
        // block without a commit removes it.
        EXPECT_EQ(Temporaries(dir.path()).size(), 1);
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());

    SafeFile cancelled(path);
    ASSERT_TRUE(cancelled.Open() && cancelled.Write("new"));
    cancelled.Cancel();
    // After Cancel a commit reports failure, so a caller that ignores the cancelling still cannot
    // take the file for saved.
    EXPECT_FALSE(cancelled.Commit());
    EXPECT_EQ(ReadFile(path), "old");
}

TEST(SafeFile, RefusesATargetThatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Replacing a pipe by rename would silently turn it into an ordinary file, so the write must
    // be refused; a folder as target is refused as well.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(WriteFileSafely(fifo, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteFileSafely(dir.path(), "x", &error));
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("no/such/folder/x")), "x", &error));
    // The text belongs to the last call above, the one with the missing folder.
    EXPECT_EQ(error, PosixFile::ErrorText(ENOENT));
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
}

// A writer killed between writing and renaming leaves its temporary file; the next save into the
// folder removes it, but never a temporary still being written nor a file that is not ours.
TEST(SafeFile, StaleTemporariesOfOursAreRemovedAtTheNextSave) {
    QTemporaryDir dir;
    // Only the first two names fit our pattern, with eight lower-case letters or digits before
    // ".tmp". The third lacks the program's part, and the fourth has capitals, so both count as
    // foreign.
    const QString stale = dir.filePath(QStringLiteral("old.ov4.orvane4-abcd1234.tmp"));
    const QString busy = dir.filePath(QStringLiteral("other.ov4.orvane4-zzzz9999.tmp"));
    const QString foreign = dir.filePath(QStringLiteral("old.ov4.tmp"));
    const QString foreign2 = dir.filePath(QStringLiteral("old.ov4.orvane4-ABCD1234.tmp"));
    for (const QString& p : {stale, busy, foreign, foreign2}) ASSERT_TRUE(WriteFile(p, "x"));
    // The lock marks the file as still being written. flock ties it to this open file, so it also
    // holds against another open in the same process, and it must stay open until the checks are
    // done.
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    QString error;
    // The target has another name than the stale file, so the clean-up covers the whole folder and
    // not just leftovers of the same target.
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("new.csv")), "x", &error));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(busy));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(foreign2));
    ::close(fd);
}

// The size decides whether the buffer overflows before the commit; throughDevice picks
// Device()->write instead of Write, as both must report the error.
struct FullCase {
    const char* name;
    qsizetype size;
    bool throughDevice;
};

class SafeFileFullDisk : public testing::TestWithParam<FullCase> {};

// The last buffered piece of a small file is written only at the commit: it must fail there.
TEST_P(SafeFileFullDisk, CommitFailsWithTheReasonAndTheOldFileStays) {
    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    const QString path = disk.FilePath(QStringLiteral("a.ov4"));
    const QByteArray old = Pattern(10000);
    // The old file has to be in place before the disk is filled, or there would be nothing to
    // preserve.
    ASSERT_TRUE(WriteFileSafely(path, old, nullptr));
    disk.Fill();

    SafeFile file(path);
    // Opening may already fail on a full disk; that is accepted, as long as the reason and the old
    // file are right.
    bool ok = file.Open();
    if (ok) {
        const QByteArray bytes = Pattern(GetParam().size);
        ok = GetParam().throughDevice ? file.Device()->write(bytes) == bytes.size()
                                      : file.Write(bytes);
        // Commit stands first so that it runs even after a failed write, and "&& ok" keeps that
        // earlier failure from being hidden.
        ok = file.Commit() && ok;
    }
    EXPECT_FALSE(ok);
    // The reason must still be the full disk after the commit, not a later follow-up error.
    EXPECT_EQ(file.ErrorString().toStdString(), PosixFile::ErrorText(ENOSPC).toStdString());
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(Temporaries(disk.Path()).isEmpty());
}

// The names replace the plain index in the test's name; they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, SafeFileFullDisk,
                         testing::Values(FullCase{"Small", 100, false},
                                         FullCase{"Large", 3 * 1024 * 1024, false},
                                         FullCase{"SmallDevice", 100, true},
                                         FullCase{"LargeDevice", 3 * 1024 * 1024, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Appending works on the file itself: there is no replacement step, and new files are readable by
// the owner alone.
TEST(SafeFile, AppendCreatesOwnerOnlyAndRefusesLinksAndFullDisks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DebugFile.txt"));
    QString error;
    ASSERT_TRUE(AppendFileSafely(path, "one\r\n", &error));
    ASSERT_TRUE(AppendFileSafely(path, "two\r\n", &error));
    EXPECT_EQ(ReadFile(path), "one\r\ntwo\r\n");
    EXPECT_EQ(ModeOf(path), mode_t(0600));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    // Unlike WriteFileSafely, which writes through a link, appending refuses one.
    EXPECT_FALSE(AppendFileSafely(link, "three", &error));

    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    const QString full = disk.FilePath(QStringLiteral("DebugFile.txt"));
    ASSERT_TRUE(AppendFileSafely(full, "one\r\n", &error));
    disk.Fill();
    // Beyond the block the first line already took.
    EXPECT_FALSE(AppendFileSafely(full, Pattern(64 * 1024), &error));
    EXPECT_EQ(error.toStdString(), PosixFile::ErrorText(ENOSPC).toStdString());
}

}  // namespace
