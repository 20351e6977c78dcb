#pragma once
// All bytes of a log file at once, read-only: mapped into memory, or read into a buffer where
// the file cannot be mapped. Only regular files are opened (no folder, pipe or device).
#include <QFile>
#include <QString>
#include <memory>

class LogFileBytes {
public:
    // False when the file cannot be opened, is no regular file or cannot be read whole.
    bool Open(const QString& path);
    void Close();
    const char* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool IsMapped() const { return mapped_; }

private:
    QFile file_;
    std::unique_ptr<char[]> buffer_;
    const char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};
