/*
 * Defines fsync itself and finds the C library's by asking the loader for the next symbol of that
 * name. One mutex guards the watcher against being replaced while it runs.
 */
#include "tests/files/SyncWatch.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <mutex>

namespace {
std::mutex watcherMutex;
std::function<void(const QString&, bool)>& Watcher() {
    static std::function<void(const QString&, bool)> watcher;
    return watcher;
}
}  // namespace

void SyncWatch::Set(std::function<void(const QString&, bool)> watcher) {
    // The mutex is not recursive: a watcher must neither call Set() nor sync a file.
    const std::lock_guard lock(watcherMutex);
    Watcher() = std::move(watcher);
}

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    {
        const std::lock_guard lock(watcherMutex);
        if (Watcher()) {
            char target[4096];
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
            // readlink() adds no terminating zero, so the length n bounds the name.
            const ssize_t n = ::readlink(link.constData(), target, sizeof target);
            struct stat st;
            const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            if (n > 0) Watcher()(QFile::decodeName(QByteArray(target, int(n))), folder);
        }
    }
    return real(fd);
}
