/*
 * Keeps a blocking, line-based TCP connection. The address is checked and stored by Configure,
 * Connect opens a new socket to it, and WriteLine and ReadLine then exchange lines ended by CR LF.
 * Received bytes gather in buffer_, which ReadLine consumes line by line through readPos_ and
 * scanPos_. Failures are noted in failure_, where the caller can ask for the reason.
 */
#include "core/module/TcpLink.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>
#include <limits>

#include "core/module/TcpAddress.h"

int TcpLink::Milliseconds(int seconds) {
    // Multiplied in 64 bits so that a large value cannot overflow before the clamp: 3000000 s
    // would be 3000000000 ms and is cut to 2147483647. Zero and negative seconds become 1000 ms.
    return int(std::clamp<qint64>(qint64(seconds) * 1000, 1000, std::numeric_limits<int>::max()));
}

TcpLink::TcpLink() = default;

TcpLink::~TcpLink() {
    Disconnect();
}

bool TcpLink::Configure(const QString& host, const QString& port, int connectTimeoutMs,
                        int readTimeoutMs) {
    // Cleared first, so after a rejected address Connect refuses instead of using the previous
    // host.
    configured_ = false;
    connectTimeoutMs_ = connectTimeoutMs;
    readTimeoutMs_ = readTimeoutMs;
    const TcpAddress address = TcpAddress::Parse(host, port);
    failure_ = address.failure;
    if (failure_ != LinkFailure::None) return false;
    host_ = address.host;
    port_ = address.port;
    configured_ = true;
    return true;
}

void TcpLink::SetStopRequest(std::function<bool()> stopRequested) {
    stopRequested_ = std::move(stopRequested);
}

bool TcpLink::Connect() {
    // Also empties the buffer, so bytes of an earlier connection are not read as replies on this
    // one.
    Disconnect();
    if (!configured_) return false;  // failure_ says why Configure failed
    failure_ = LinkFailure::None;
    socket_ = std::make_unique<QTcpSocket>();
    // Short command lines leave at once instead of being held back to fill a packet.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->connectToHost(QHostAddress(host_), port_);
    QElapsedTimer timer;
    timer.start();
    while (socket_->state() != QAbstractSocket::ConnectedState) {
        if (Stopped()) return false;
        const qint64 left = connectTimeoutMs_ - timer.elapsed();
        if (left <= 0) {
            failure_ = LinkFailure::ConnectTimeout;
            return false;
        }
        // False may only mean that the slice ran out. The attempt is over only when the socket has
        // also fallen back to the unconnected state.
        if (!socket_->waitForConnected(int(std::min<qint64>(left, SliceMs))) &&
            socket_->state() == QAbstractSocket::UnconnectedState) {
            NoteSocketFailure(true);
            return false;
        }
    }
    return true;
}

void TcpLink::NoteSocketFailure(bool connecting) {
    switch (socket_ ? socket_->error() : QAbstractSocket::UnknownSocketError) {
        case QAbstractSocket::ConnectionRefusedError:
            failure_ = LinkFailure::Refused;
            return;
        case QAbstractSocket::NetworkError:
        case QAbstractSocket::HostNotFoundError:
            failure_ = connecting ? LinkFailure::Unreachable : LinkFailure::Closed;
            return;
        case QAbstractSocket::SocketTimeoutError:
            failure_ = connecting ? LinkFailure::ConnectTimeout : LinkFailure::NoAnswer;
            return;
        default:
            failure_ = connecting ? LinkFailure::Unreachable : LinkFailure::Closed;
            return;
    }
}

bool TcpLink::IsConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TcpLink::Disconnect() {
    buffer_.clear();
    readPos_ = scanPos_ = 0;
    if (!socket_) return;
    socket_->abort();
    socket_.reset();
}

bool TcpLink::WriteLine(QByteArrayView bytes) {
    if (!IsConnected()) {
        if (socket_) failure_ = LinkFailure::Closed;
        return false;
    }
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append(bytes.data(), bytes.size());
    out.append("\r\n", 2);
    if (socket_->write(out) != out.size()) return false;
    QElapsedTimer timer;
    timer.start();
    while (socket_->bytesToWrite() > 0) {
        const qint64 left = readTimeoutMs_ - timer.elapsed();
        if (left <= 0 || !IsConnected()) return false;
        socket_->waitForBytesWritten(int(std::min<qint64>(left, SliceMs)));
    }
    return true;
}

TcpLink::ReadStatus TcpLink::ReadLine(QByteArray& line) {
    line.clear();
    if (!socket_) return ReadStatus::Failed;
    QElapsedTimer timer;
    timer.start();
    while (true) {
        // A complete line in the buffer?
        const qsizetype lf = buffer_.indexOf('\n', scanPos_);
        if (lf >= 0) {
            qsizetype end = lf;
            // For "OK\r\n" at readPos_ 0, lf is 3 and end becomes 2, so the line is "OK". The test
            // against readPos_ keeps an empty line from looking at a byte before its start.
            if (end > readPos_ && buffer_[end - 1] == '\r') --end;
            if (end - readPos_ > MaxLineLength) return ReadStatus::Failed;
            line = buffer_.mid(readPos_, end - readPos_);
            readPos_ = scanPos_ = lf + 1;
            if (readPos_ == buffer_.size()) {
                buffer_.clear();
                readPos_ = scanPos_ = 0;
            }
            return ReadStatus::Line;
        }
        // The next search starts at the new bytes, so a long line arriving in pieces is not
        // scanned again from its start.
        scanPos_ = buffer_.size();
        // Without a line end so far; one CR may still belong to the line end.
        if (buffer_.size() - readPos_ > MaxLineLength + 1) return ReadStatus::Failed;
        if (Stopped()) return ReadStatus::Stopped;
        // Bytes already received are taken before the state counts, so a reply sent just before
        // the peer closed is still read.
        if (socket_->bytesAvailable() == 0) {
            if (socket_->state() != QAbstractSocket::ConnectedState) {
                failure_ = LinkFailure::Closed;
                return ReadStatus::Failed;
            }
            const qint64 left = readTimeoutMs_ - timer.elapsed();
            // The time-out covers the whole call, not the gap between bytes. A partial line stays
            // in buffer_ and the next call continues it.
            if (left <= 0) return ReadStatus::Timeout;
            if (!socket_->waitForReadyRead(int(std::min<qint64>(left, SliceMs)))) {
                if (socket_->state() != QAbstractSocket::ConnectedState &&
                    socket_->bytesAvailable() == 0) {
                    failure_ = LinkFailure::Closed;
                    return ReadStatus::Failed;
                }
                continue;
            }
        }
        // Consumed bytes are dropped only once they make up half the buffer, which keeps the
        // moving cheap. With 100 bytes and readPos_ 60, 40 remain and scanPos_ goes from 100 to
        // 40.
        if (readPos_ > 0 && readPos_ >= buffer_.size() / 2) {
            buffer_.remove(0, readPos_);
            scanPos_ -= readPos_;
            readPos_ = 0;
        }
        buffer_.append(socket_->readAll());
    }
}
