#include "logfile/LogLineReader.h"

#include <QFileInfo>
#include <cstring>

namespace {
constexpr size_t BlockSize = size_t(1) << 20;
}

bool LogLineReader::Open(const QString& path) {
    file_.close();
    begin_ = end_ = 0;
    eof_ = failed_ = false;
    const QFileInfo info(path);
    if (info.isDir()) return false;
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    buffer_.resize(BlockSize);
    return true;
}

bool LogLineReader::Fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < BlockSize / 2) buffer_.resize(buffer_.size() * 2);
    const qint64 n = file_.read(buffer_.data() + end_, qint64(buffer_.size() - end_));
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
        void* hit = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
        if (hit) {
            char* lineEnd = static_cast<char*>(hit);
            data = buffer_.data() + begin_;
            size = size_t(lineEnd - data);
            begin_ += size + 1;
            if (size > 0 && data[size - 1] == '\r') --size;
            return true;
        }
        const size_t offset = end_ - begin_;
        if (!Fill()) break;
        scanned = begin_ + offset;
    }
    if (begin_ == end_) return false;
    data = buffer_.data() + begin_;
    size = end_ - begin_;
    begin_ = end_;
    if (size > 0 && data[size - 1] == '\r') --size;
    return true;
}
