#pragma once
// All bytes of a log file at once, read-only: mapped into memory, or read into a buffer where
// the file cannot be mapped. Only regular files are opened (no folder, pipe or device). A mapped
// file that another process shrinks meanwhile does not end the program: the missing bytes read as
// zeros and Shrank() tells.
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

#include "core/files/MappingGuard.h"

class LogFileBytes {
public:
    // False when the file cannot be opened, is no regular file or cannot be read whole.
    bool Open(const QString& path);
    void Close();
    const char* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool IsMapped() const { return mapped_; }
    // The file is shorter now than when it was opened: what was read of it is not to be trusted.
    bool Shrank() const;

private:
    QFile file_;
    std::unique_ptr<char[]> buffer_;
    std::optional<MappingGuard> guard_;
    const char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};
