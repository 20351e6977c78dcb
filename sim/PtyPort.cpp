/*
 * Opens a pseudo-terminal pair on Unix-like systems and moves raw bytes through its master side,
 * while a client opens the slave side by its path. Open must succeed before Read or Write can
 * work. On other systems the same methods just report failure.
 */
#include "sim/PtyPort.h"

#include <cerrno>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

PtyPort::~PtyPort() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

bool PtyPort::Open(QString& error) {
    char name[256] = {};
    termios raw{};
    // Raw mode switches off echo, line editing and CR/LF translation, which would alter the bytes
    // of the dialogue.
    cfmakeraw(&raw);
    cfsetispeed(&raw, B38400);
    cfsetospeed(&raw, B38400);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        error = QStringLiteral("openpty failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(name);
    return true;
}

bool PtyPort::Read(QByteArray& into, int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0) return errno == EINTR;
    // A timeout is no failure: the result is true with nothing appended.
    if (ready == 0) return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    // Linux reports EIO on a master whose slave side nobody holds open, so it counts as "no data
    // yet".
    if (n < 0) return errno == EINTR || errno == EAGAIN || errno == EIO;
    into.append(buf, n);
    return true;
}

bool PtyPort::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may accept only part of the bytes; the next round goes on at done.
        const ssize_t n = write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        done += n;
    }
    return true;
}

#else

PtyPort::~PtyPort() = default;
bool PtyPort::Open(QString& error) {
    error = QStringLiteral("pseudo-terminals are not available on this system");
    return false;
}
bool PtyPort::Read(QByteArray&, int) {
    return false;
}
bool PtyPort::Write(const QByteArray&) {
    return false;
}

#endif
