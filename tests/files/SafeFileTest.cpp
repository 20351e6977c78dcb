/*
 * Runs the writers of single files, of sets of files and of appended text against real folders,
 * and judges them by what is left on disk: content, mode, links and leftover temporaries. The
 * usual path is Open, then Write or Add, then Commit, and the tests look at the target before,
 * during and after it. Some cases need special surroundings: a full disk, a second file system, a
 * link owned by another user. The tests for the latter two skip themselves where those cannot be
 * had.
 */
#include "core/files/SafeFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "core/files/PosixFile.h"
#include "core/files/SafeFileSet.h"
#include "core/files/WriteTarget.h"
#include "tests/files/SyncWatch.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Lists files only, hidden ones included, so a scratch folder left by a set does not show up here
// and has to be looked for separately.
QStringList Temporaries(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (SafeFile::IsTemporaryName(name)) found << name;
    return found;
}

// Follows links and keeps just the nine permission bits. A path that cannot be read gives 0, which
// differs from the modes the tests expect, so a missing file fails the comparison.
mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Repeats 'a' to 'w' with a period of 23, which divides no power of two: byte 4096 is 'c' (4096 %
// 23 = 2), not 'a' again. A block that is lost, doubled or swapped therefore changes the content
// and not just the length.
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
    // Writing through the device and through Write() must land in one stream in call order, even
    // right after a piece too large for the buffer.
    ASSERT_EQ(file.Device()->write("tail"), 4);
    EXPECT_EQ(ReadFile(path), "old");  // nothing visible before the commit
    ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
    EXPECT_EQ(ReadFile(path), "head," + big + "tail");
    // The new content comes from another file that is renamed into place, so the 0640 set above
    // survives only if the save carries it over.
    EXPECT_EQ(ModeOf(path), mode_t(0640));
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
}

TEST(SafeFile, OwnerOnlyNewFileAndSymbolicLinkKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.txt"));
    SafeFile file(path);
    // Set before Open(), and the target does not exist yet, so there is no earlier mode that could
    // explain the 0600 below.
    file.SetOwnerOnly();
    ASSERT_TRUE(file.Open() && file.Write("x") && file.Commit());
    EXPECT_EQ(ModeOf(path), mode_t(0600));

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    QString error;
    ASSERT_TRUE(WriteFileSafely(link, "through the link", &error)) << error.toStdString();
    // A rename onto the link's own name would turn it into a regular file. The link has to stay,
    // and the file it points at gets the content.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(path), "through the link");
}

TEST(SafeFile, NotCommittedLeavesTheTargetUntouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(WriteFile(path, "old"));
    {
        // The inner scope ends without a commit, so the destructor has to clean up.
        SafeFile file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(Pattern(2 * 1024 * 1024)));
        // Proves that the temporary really existed in the target's folder; otherwise the check for
        // none after the scope would hold trivially.
        EXPECT_EQ(Temporaries(dir.path()).size(), 1);
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());

    SafeFile discarded(path);
    ASSERT_TRUE(discarded.Open() && discarded.Write("new"));
    discarded.Discard();
    // After Discard() a commit must report failure, so a caller that goes on regardless cannot
    // take the save for done.
    EXPECT_FALSE(discarded.Commit());
    EXPECT_EQ(ReadFile(path), "old");
}

TEST(SafeFile, RefusesATargetThatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(WriteFileSafely(fifo, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteFileSafely(dir.path(), "x", &error));
    // Each failing call replaces the message, so the comparison below sees the text of this last
    // one: the folder is missing, hence ENOENT.
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("no/such/folder/x")), "x", &error));
    EXPECT_EQ(error, PosixFile::ErrorText(ENOENT));
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
}

// A writer killed between writing and renaming leaves its temporary file (or scratch folder);
// the next save into the folder removes it, but never one still being written nor a file that is
// not ours.
TEST(SafeFile, StaleTemporariesOfOursAreRemovedAtTheNextSave) {
    QTemporaryDir dir;
    // A name counts as ours by the ending ".orvane4-", eight characters and ".tmp". The foreign
    // names each miss it in one way: no marker at all, capital letters in the eight characters, or
    // a different random ending.
    const QString stale = dir.filePath(QStringLiteral("old.ov4.orvane4-abcd1234.tmp"));
    const QString busy = dir.filePath(QStringLiteral("other.ov4.orvane4-zzzz9999.tmp"));
    const QString foreign = dir.filePath(QStringLiteral("old.ov4.tmp"));
    const QString foreign2 = dir.filePath(QStringLiteral("old.ov4.orvane4-ABCD1234.tmp"));
    const QString foreign3 = dir.filePath(QStringLiteral("old.ov4.Ab3dE9"));
    for (const QString& p : {stale, busy, foreign, foreign2, foreign3})
        ASSERT_TRUE(WriteFile(p, "x"));
    const QString staleFolder = dir.filePath(QStringLiteral("log.html.orvane4-qwer5678.tmp"));
    const QString busyFolder = dir.filePath(QStringLiteral("log2.html.orvane4-asdf5678.tmp"));
    for (const QString& p : {staleFolder, busyFolder}) {
        ASSERT_TRUE(QDir().mkdir(p));
        ASSERT_TRUE(WriteFile(p + QStringLiteral("/log_2.html"), "page"));
    }
    // The busy entries have names of the same form as the stale ones, so only the lock held on
    // them can tell the two apart.
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    const int folderFd = ::open(QFile::encodeName(busyFolder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(folderFd, 0);
    // flock() belongs to the open file description, not to the process. A second open() of the
    // same file in this process therefore meets the lock just as another program would, and the
    // test needs no child process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_EQ(::flock(folderFd, LOCK_EX), 0);

    QString error;
    // The saved file has nothing to do with the leftovers: saving anything into the folder
    // triggers the cleaning.
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("new.csv")), "x", &error));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleFolder));
    // For the busy folder its page is checked, since a cleaner that emptied the folder but failed
    // to remove it would still do harm.
    for (const QString& p : {busy, foreign, foreign2, foreign3, busyFolder + "/log_2.html"})
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    ::close(fd);
    ::close(folderFd);
}

// Saves of this process into one folder leave each other's temporaries alone.
TEST(SafeFile, AnotherSaveIntoTheFolderLeavesARunningSaveAlone) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.ov4"));
    const QByteArray bytes = Pattern(2 * 1024 * 1024 + 3);
    // Two saves, one of each kind, are left open here while two others run from start to end in
    // the same folder. Each of those could take the open ones for leftovers.
    SafeFile running(big);
    ASSERT_TRUE(running.Open());
    ASSERT_TRUE(running.Write(bytes));
    SafeFileSet pages(dir.filePath(QStringLiteral("log.html")));
    ASSERT_TRUE(pages.Open());
    ASSERT_TRUE(pages.Add(QStringLiteral("log.html"), "page 1"));

    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("small.csv")), "x", nullptr));
    SafeFileSet other(dir.filePath(QStringLiteral("other.html")));
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.Add(QStringLiteral("other.html"), "other"));
    ASSERT_TRUE(other.Commit());

    // Adding a page after the other saves fails if the set's scratch folder was removed in the
    // meantime.
    ASSERT_TRUE(pages.Add(QStringLiteral("log_2.html"), "page 2"));
    ASSERT_TRUE(running.Commit()) << running.ErrorString().toStdString();
    ASSERT_TRUE(pages.Commit()) << pages.ErrorString().toStdString();
    EXPECT_EQ(ReadFile(big), bytes);
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("log.html"))), "page 1");
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("log_2.html"))), "page 2");
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
    // Scratch folders are not files, so Temporaries() would miss one that stayed behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// After the rename the folder is synced, so that a power loss cannot lose the new names: at the
// folder's sync the new content already stands under the target's name. A small file is written
// in one piece at the commit, a large one before it.
TEST(SafeFile, TheFolderIsSyncedAfterTheRename) {
    QTemporaryDir dir;
    // The watcher gets the path that the kernel reports for a descriptor, with links resolved. If
    // the temporary folder is reached through a link, the plain path would never match.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = dir.filePath(QStringLiteral("a.ov4"));
    const QString page2 = dir.filePath(QStringLiteral("a_2.html"));
    for (const qsizetype size : {qsizetype(100), qsizetype(3 * 1024 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = Pattern(size);
        // Per sync of the folder: was the file just saved (the page, then the file) in place?
        std::vector<bool> inPlace;
        SyncWatch::Set([&](const QString& synced, bool isFolder) {
            // The order of saving decides which file to look at: the first sync of the folder
            // belongs to the page, later ones to the single file. A sync made before the rename
            // would find the old content or none and push false. In the second round the files of
            // the first still stand there, but with 100 bytes instead of 3 MiB, so they do not
            // match either.
            if (isFolder && synced == folder)
                inPlace.push_back(ReadFile(inPlace.empty() ? page2 : path) == bytes);
        });
        SafeFileSet pages(page2);
        const bool written = pages.Open() && pages.Add(QStringLiteral("a_2.html"), bytes) &&
                             pages.Commit() && WriteFileSafely(path, bytes, nullptr);
        // The watcher holds references to locals of this round, so it has to go before they do. It
        // also comes before the ASSERT, which leaves the function on failure.
        SyncWatch::Set({});
        ASSERT_TRUE(written);
        // Compares the count as well: one sync of the folder per save, and each one after its
        // rename.
        EXPECT_EQ(inPlace, std::vector<bool>({true, true}));
    }
}

// The route the bytes take: SafeFile::Write(), the QIODevice behind it, or a SafeFileSet.
enum class Way { Write, Device, Set };

struct FullCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    qsizetype size;
    Way way;
};

class SafeFileFullDisk : public testing::TestWithParam<FullCase> {};

// The last buffered piece of a small file is written only at the commit: it must fail there.
TEST_P(SafeFileFullDisk, CommitFailsWithTheReasonAndTheOldFileStays) {
    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    const QString path = disk.FilePath(QStringLiteral("a.ov4"));
    // Written while there is still room. Its 10000 bytes are compared at the end, so a target that
    // was cut short or partly overwritten would show.
    const QByteArray old = Pattern(10000);
    ASSERT_TRUE(WriteFileSafely(path, old, nullptr));
    disk.Fill();

    const QByteArray bytes = Pattern(GetParam().size);
    bool ok = false;
    QString error;
    if (GetParam().way == Way::Set) {
        SafeFileSet files(path);
        ok = files.Open() && files.Add(QStringLiteral("a.ov4"), bytes) && files.Commit();
        error = files.ErrorString();
    } else {
        SafeFile file(path);
        ok = file.Open();
        if (ok) {
            ok = GetParam().way == Way::Device ? file.Device()->write(bytes) == bytes.size()
                                               : file.Write(bytes);
            // Commit() stands first so that it runs even after a failed write. It must then fail
            // too and keep the first reason; with the operands swapped, a failed write would skip
            // it and the large cases would test less.
            ok = file.Commit() && ok;
        }
        error = file.ErrorString();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.toStdString(), PosixFile::ErrorText(ENOSPC).toStdString());
    EXPECT_EQ(ReadFile(path), old);
    // Lists hidden entries and folders as well, so neither a temporary file nor a scratch folder
    // may remain. The order is that of QDir's sorting by name.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("a.ov4"), QStringLiteral("filler")}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SafeFileFullDisk,
                         testing::Values(FullCase{"Small", 100, Way::Write},
                                         FullCase{"Large", 3 * 1024 * 1024, Way::Write},
                                         FullCase{"SmallDevice", 100, Way::Device},
                                         FullCase{"LargeDevice", 3 * 1024 * 1024, Way::Device},
                                         FullCase{"SmallSet", 100, Way::Set},
                                         FullCase{"LargeSet", 3 * 1024 * 1024, Way::Set}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFile, AppendCreatesOwnerOnlyAndRefusesLinksAndFullDisks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DebugFile.txt"));
    QString error;
    ASSERT_TRUE(AppendFileSafely(path, "one\r\n", &error));
    // The first call creates the file and the second finds it there; the mode below is read after
    // both, so appending must not widen it.
    ASSERT_TRUE(AppendFileSafely(path, "two\r\n", &error));
    EXPECT_EQ(ReadFile(path), "one\r\ntwo\r\n");
    EXPECT_EQ(ModeOf(path), mode_t(0600));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    // The link is our own and leads to a regular file, which WriteFileSafely() would follow.
    // Appending refuses it all the same.
    EXPECT_FALSE(AppendFileSafely(link, "three", &error));

    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    const QString full = disk.FilePath(QStringLiteral("DebugFile.txt"));
    // The file has to exist before the disk is filled, so that the failure comes from appending
    // and not from creating.
    ASSERT_TRUE(AppendFileSafely(full, "one\r\n", &error));
    disk.Fill();
    // Beyond the block the first line already took.
    EXPECT_FALSE(AppendFileSafely(full, Pattern(64 * 1024), &error));
    EXPECT_EQ(error.toStdString(), PosixFile::ErrorText(ENOSPC).toStdString());
}

}  // namespace

namespace {

// One row of the rule: who owns the link, the mode and owner of the folder it lies in, and whether
// the writer may follow it.
struct LinkCase {
    const char* name;
    uid_t linkOwner;
    mode_t folderMode;
    uid_t folderOwner;
    bool follow;
};

// The kernel's protected_symlinks rule, with 1000 as the writer and 0 as root.
TEST(WriteTarget, LinksInSharedFoldersAreFollowedOnlyForTheirOwnerOrTheFolders) {
    // The rule bites only when the folder is both sticky and world-writable, as with 01777; 0777
    // and 01775 each lack one half. Then the link's owner must be the writer or the folder's
    // owner. In the last row root's link (0) matches neither 1000 nor 2000, so even root's link is
    // refused.
    const LinkCase cases[] = {
        {"private folder, anybody's link", 2000, 0755, 0, true},
        {"world-writable without sticky bit", 2000, 0777, 0, true},
        {"sticky but not world-writable", 2000, 01775, 0, true},
        {"shared folder, our own link", 1000, 01777, 0, true},
        {"shared folder, the folder owner's link", 0, 01777, 0, true},
        {"shared folder, a third user's link", 2000, 01777, 0, false},
        {"shared folder of a third user, root's link", 0, 01777, 2000, false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MayFollowLink(c.linkOwner, c.folderMode, c.folderOwner, 1000), c.follow);
    }
}

// A link that another user planted in a shared folder (as in /tmp) is never followed by any
// writer: the file it points at stays as it was and the message names the link.
TEST(WriteTarget, EveryWriterRefusesAForeignLinkInASharedFolder) {
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    // mkdir() is subject to the umask, so the sticky and world-writable bits are set explicitly.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    ASSERT_TRUE(WriteFile(victim, "precious"));
    const QString foreign = shared + QStringLiteral("/report.pdf");
    const QString own = shared + QStringLiteral("/own.csv");
    ASSERT_TRUE(QFile::link(victim, foreign));
    ASSERT_TRUE(QFile::link(victim, own));
    // lchown() changes the link itself, not the file behind it, and -1 leaves the group alone. The
    // new owner is neither the writer nor the folder's owner, which is the refused case of the
    // table above.
    if (::lchown(QFile::encodeName(foreign).constData(), ::geteuid() + 4242, -1) != 0)
        GTEST_SKIP() << "giving a link to another user needs root rights";

    QString error;
    EXPECT_FALSE(WriteFileSafely(foreign, "planted", &error));
    EXPECT_TRUE(error.contains(foreign)) << error.toStdString();
    SafeFileSet pages(shared + QStringLiteral("/log.html"));
    ASSERT_TRUE(pages.Open());
    // A set refuses the link as soon as the page is added, before anything is moved.
    EXPECT_FALSE(pages.Add(QStringLiteral("report.pdf"), "planted"));
    EXPECT_EQ(pages.FailedPath(), foreign);
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_TRUE(QFileInfo(foreign).isSymLink());

    // Our own link there is followed, as anywhere else.
    ASSERT_TRUE(WriteFileSafely(own, "ours", &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(victim), "ours");
    EXPECT_TRUE(QFileInfo(own).isSymLink());
}

// The first file of a set is the entry to the others: it moves last, so a set that fails while
// moving leaves the old entry, and the failure names the file it was about.
TEST(SafeFileSet, TheEntryMovesLastAndAFailureNamesItsFile) {
    QTemporaryDir dir;
    QTemporaryDir other(QStringLiteral("/dev/shm/orvane4-test-XXXXXX"));
    const PosixFile::Status here = PosixFile::StatusOf(QFile::encodeName(dir.path()), true);
    const PosixFile::Status there = PosixFile::StatusOf(QFile::encodeName(other.path()), true);
    // Equal device numbers mean one file system, where the rename would succeed and nothing would
    // be tested.
    if (!other.isValid() || here.device == there.device)
        GTEST_SKIP() << "needs a second file system (/dev/shm)";
    const QString entry = dir.filePath(QStringLiteral("log.html"));
    ASSERT_TRUE(WriteFile(entry, "old page 1"));
    // Page 2 links to another file system, where no rename can put it.
    const QString away = other.filePath(QStringLiteral("log_2.html"));
    ASSERT_TRUE(WriteFile(away, "old page 2"));
    ASSERT_TRUE(QFile::link(away, dir.filePath(QStringLiteral("log_2.html"))));

    SafeFileSet pages(entry);
    ASSERT_TRUE(pages.Open());
    ASSERT_TRUE(pages.Add(QStringLiteral("log.html"), "new page 1"));
    ASSERT_TRUE(pages.Add(QStringLiteral("log_2.html"), "new page 2"));
    // The entry was added first, but page 2 is moved before it and fails, so page 1 still has its
    // old content.
    EXPECT_FALSE(pages.Commit());
    EXPECT_EQ(pages.ErrorString(), PosixFile::ErrorText(EXDEV));
    // Names the file behind the link, since that is where the rename was to go. A refused link, in
    // contrast, is reported under its own path.
    EXPECT_EQ(pages.FailedPath(), away);
    EXPECT_EQ(ReadFile(entry), "old page 1");
    EXPECT_EQ(ReadFile(away), "old page 2");
}

}  // namespace
