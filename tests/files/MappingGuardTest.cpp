// Reading a mapped file that shrinks: inside a guard the pages that are gone read as zeros and
// the guard tells; outside any guard the fault still ends the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/files/MappingGuard.h"

#ifdef __linux__

namespace {

constexpr qint64 Size = 64 * 1024;

// Maps a file of `Size` bytes of 'x', then cuts it to `keep` bytes.
uchar* MapThenCut(QFile& file, qint64 keep) {
    if (!file.open(QIODevice::ReadWrite) || file.write(QByteArray(Size, 'x')) != Size ||
        !file.flush())
        return nullptr;
    uchar* data = file.map(0, Size);
    if (!data || !file.resize(keep)) return nullptr;
    return data;
}

// Reads every byte, as a parser would.
long Sum(const uchar* data, qint64 size) {
    long sum = 0;
    for (qint64 i = 0; i < size; ++i) sum += static_cast<const volatile uchar*>(data)[i];
    return sum;
}

TEST(MappingGuard, PagesCutAwayReadAsZerosInsideAGuard) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cut")));
    uchar* data = MapThenCut(file, 100);
    ASSERT_NE(data, nullptr);
    {
        const MappingGuard guard(data, Size);
        ASSERT_TRUE(guard.Active());
        EXPECT_FALSE(guard.Faulted());
        EXPECT_EQ(Sum(data, 100), 100L * 'x');
        EXPECT_FALSE(guard.Faulted());  // the rest of the first page reads as zeros, no fault
        EXPECT_EQ(Sum(data, Size), 100L * 'x');
        EXPECT_TRUE(guard.Faulted());
    }
    // Another guard of the same stretch starts without a fault.
    const MappingGuard again(data, Size);
    EXPECT_FALSE(again.Faulted());
    file.unmap(data);
}

TEST(MappingGuardDeathTest, AFaultOutsideEveryGuardStillEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cut")));
    uchar* data = MapThenCut(file, 100);
    ASSERT_NE(data, nullptr);
    { const MappingGuard installed(data, 100); }  // the handler is in place, the guard gone
    EXPECT_DEATH(Sum(data, Size), "");
    file.unmap(data);
}

}  // namespace

#endif
