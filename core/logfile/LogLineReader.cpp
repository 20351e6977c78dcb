/*
 * Keeps the unread bytes of the file between begin_ and end_ of one buffer. Next cuts lines off
 * the front; when no LF is left, Fill moves the rest to the start, enlarges the buffer if needed
 * and reads more behind it.
 */
#include "core/logfile/LogLineReader.h"

#include <algorithm>
#include <cstring>

#include "core/files/ReadableFile.h"

namespace {
// Grows as long lines need it; starts small so that opening many small files stays cheap.
constexpr size_t InitialSize = size_t(1) << 16;
}  // namespace

bool LogLineReader::Open(const QString& path) {
    file_.close();
    begin_ = end_ = 0;
    eof_ = failed_ = false;
    const ReadableFile opened = OpenReadableFile(path, file_);
    if (!opened.ok) return false;
    left_ = opened.size;
    if (capacity_ == 0) {
        buffer_ = std::make_unique_for_overwrite<char[]>(InitialSize);
        capacity_ = InitialSize;
    }
    return true;
}

bool LogLineReader::Fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Doubles when less than a quarter is free, at 65536 bytes once more than 49152 are unread, so
    // a read has room.
    if (capacity_ - end_ < capacity_ / 4) {
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(bigger.get(), buffer_.get(), end_);
        buffer_ = std::move(bigger);
        capacity_ *= 2;
    }
    // Once left_ is 0 this asks for no bytes, which ends the file.
    const qint64 n = file_.read(buffer_.get() + end_, std::min(qint64(capacity_ - end_), left_));
    if (n > 0) left_ -= n;
    if (n <= 0) {
        eof_ = true;
        failed_ = n < 0;
        return false;
    }
    end_ += size_t(n);
    return true;
}

bool LogLineReader::Next(char*& data, size_t& size) {
    size_t scanned = begin_;
    for (;;) {
        void* hit = std::memchr(buffer_.get() + scanned, '\n', end_ - scanned);
        if (hit) {
            char* lineEnd = static_cast<char*>(hit);
            data = buffer_.get() + begin_;
            size = size_t(lineEnd - data);
            begin_ += size + 1;
            if (size > 0 && data[size - 1] == '\r') --size;
            return true;
        }
        // Fill may move the bytes or replace the buffer, so the place is kept relative to begin_.
        // Bytes already searched are not searched again.
        const size_t offset = end_ - begin_;
        if (!Fill()) break;
        scanned = begin_ + offset;
    }
    if (begin_ == end_) return false;
    data = buffer_.get() + begin_;
    size = end_ - begin_;
    begin_ = end_;
    if (size > 0 && data[size - 1] == '\r') --size;
    return true;
}
