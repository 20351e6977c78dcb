#pragma once
// A really full file system for write-failure tests: a small tmpfs mounted in a private folder
// (needs root, as in CI) and filled to the last block. Files put there before Fill() stay
// readable; any further write fails with ENOSPC.
#include <QByteArray>
#include <QString>

class FullDisk {
public:
    explicit FullDisk(qint64 sizeBytes = 256 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False when no file system could be mounted; WhyNot() then says why (for GTEST_SKIP).
    bool IsValid() const { return mounted_; }
    QString WhyNot() const { return whyNot_; }
    QString Path() const { return folder_; }
    QString FilePath(const QString& name) const;
    // Fills the free space with a filler file, leaving at most `leaveFree` bytes.
    void Fill(qint64 leaveFree = 0);
    // Frees the filler again.
    void Free();

private:
    QString folder_;
    QString whyNot_;
    bool mounted_ = false;
};

// Skips the current test when no full file system can be had here.
#define REQUIRE_FULL_DISK(disk) \
    if (!(disk).IsValid()) GTEST_SKIP() << (disk).WhyNot().toStdString()
