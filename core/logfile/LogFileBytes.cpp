#include "core/logfile/LogFileBytes.h"

#include "core/files/MemoryPages.h"
#include "core/files/ReadableFile.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool LogFileBytes::Open(const QString& path) {
    Close();
    // Missing, a folder, a pipe or a device: refused before a read, without blocking.
    const ReadableFile opened = OpenReadableFile(path, file_);
    if (!opened.ok) return false;
    const qint64 size = opened.size;
    if (size <= 0) {
        static const char none = 0;
        data_ = &none;
        return true;
    }
    if (uchar* mapped = file_.map(0, size)) {
        guard_.emplace(mapped, size_t(size));
        if (guard_->Active()) {
            data_ = reinterpret_cast<const char*>(mapped);
            size_ = size_t(size);
            mapped_ = true;
            MemoryPages::Prefault(data_, size_);
            return true;
        }
        guard_.reset();
        file_.unmap(mapped);
    }
    // No mapping on this file system: read it, never more than the size it had when opened.
    buffer_ = std::make_unique_for_overwrite<char[]>(size_t(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file_.read(buffer_.get() + done, size - done);
        if (n < 0) {
            Close();
            return false;
        }
        if (n == 0) break;
        done += n;
    }
    data_ = buffer_.get();
    size_ = size_t(done);
    return true;
}

bool LogFileBytes::Shrank() const {
    if (!mapped_) return false;  // a read buffer holds what the file had
    if (guard_ && guard_->Faulted()) return true;
#ifdef Q_OS_UNIX
    // Shrunk within the last page: no fault, the bytes past the new end read as zeros.
    struct stat now {};
    return fstat(file_.handle(), &now) == 0 && now.st_size < off_t(size_);
#else
    return false;
#endif
}

void LogFileBytes::Close() {
    if (mapped_) file_.unmap(reinterpret_cast<uchar*>(const_cast<char*>(data_)));
    guard_.reset();
    file_.close();
    buffer_.reset();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}
