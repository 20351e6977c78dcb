/*
 * Wraps a blocking QSerialPort for one worker thread. Configure() and the two callbacks come
 * first, then Open(), then Write() and ReadUntilSemicolon() in turn. Waiting is cut into short
 * slices so that time-outs, and while reading also the stop request, are noticed soon. Bytes after
 * a semicolon wait in pending_ for the next read.
 */
#include "core/module/SerialLink.h"

#include <QElapsedTimer>
#include <QSerialPort>

SerialLink::SerialLink() = default;

SerialLink::~SerialLink() {
    Close();
}

bool SerialLink::Configure(const QString& device, int timeoutMs) {
    device_ = device;
    timeoutMs_ = timeoutMs;
    return !device.trimmed().isEmpty();
}

void SerialLink::SetStopRequest(std::function<bool()> stopRequested) {
    stopRequested_ = std::move(stopRequested);
}

void SerialLink::SetErrorNotification(std::function<void(const QString&)> notify) {
    notify_ = std::move(notify);
}

// Returns false so that callers can return it directly. The flag is set before the callback runs,
// so a failure inside the callback is not reported again, and closing the link does not reset it.
bool SerialLink::Fail(const QString& error) {
    if (!notified_ && notify_) {
        notified_ = true;
        notify_(error);
    }
    return false;
}

bool SerialLink::IsOpen() const {
    return port_ && port_->isOpen();
}

bool SerialLink::Open() {
    if (IsOpen()) return true;
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(device_);
    if (!port_->open(QIODevice::ReadWrite)) return Fail(port_->errorString());
    // Parity, stop bits and the modem lines stay as the system has them.
    if (!port_->setBaudRate(38400) || !port_->setDataBits(QSerialPort::Data8) ||
        !port_->setFlowControl(QSerialPort::NoFlowControl))
        return Fail(port_->errorString());
    // Leftover bytes of an earlier connection must not be taken for the next reply.
    pending_.clear();
    return true;
}

void SerialLink::Close() {
    if (port_) port_->close();
    port_.reset();
    pending_.clear();
}

bool SerialLink::Write(const QByteArray& bytes) {
    if (!IsOpen()) return Fail(QStringLiteral("port closed"));
    if (port_->write(bytes) != bytes.size()) return Fail(port_->errorString());
    QElapsedTimer timer;
    timer.start();
    // The time-out covers the whole command. A slice that merely times out is no failure, and the
    // loop goes on.
    while (port_->bytesToWrite() > 0) {
        if (timer.elapsed() > timeoutMs_) return Fail(QStringLiteral("Timeout"));
        if (!port_->waitForBytesWritten(SliceMs) && port_->error() != QSerialPort::NoError &&
            port_->error() != QSerialPort::TimeoutError)
            return Fail(port_->errorString());
    }
    return true;
}

SerialLink::ReadStatus SerialLink::ReadUntilSemicolon(QByteArray& reply) {
    reply.clear();
    if (!IsOpen()) {
        Fail(QStringLiteral("port closed"));
        return ReadStatus::Failed;
    }
    // Restarted whenever bytes arrive, so it limits the silence and not the length of the whole
    // reply.
    QElapsedTimer sinceByte;
    sinceByte.start();
    while (true) {
        // A complete reply may already be waiting from the last read, so the port is not asked
        // first.
        const qsizetype semicolon = pending_.indexOf(';');
        if (semicolon >= 0) {
            reply.append(pending_.constData(), semicolon + 1);
            pending_.remove(0, semicolon + 1);
            return ReadStatus::Reply;
        }
        // Bytes without a semicolon move to reply, so they are not searched again.
        if (!pending_.isEmpty()) {
            reply.append(pending_);
            pending_.clear();
            sinceByte.restart();
        }
        if (Stopped()) return ReadStatus::Stopped;
        if (port_->bytesAvailable() == 0) {
            if (sinceByte.elapsed() >= timeoutMs_) {
                Fail(QStringLiteral("Timeout"));
                return ReadStatus::Failed;
            }
            if (!port_->waitForReadyRead(SliceMs)) {
                const auto error = port_->error();
                if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                    Fail(port_->errorString());
                    return ReadStatus::Failed;
                }
                // Clears the time-out of an idle slice, so that a later check does not see an old
                // error.
                port_->clearError();
                continue;
            }
        }
        pending_.append(port_->readAll());
        if (reply.size() + pending_.size() > MaxReplySize) {
            Fail(QStringLiteral("reply too long"));
            return ReadStatus::Failed;
        }
    }
}
