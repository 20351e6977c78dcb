#pragma once
// A pseudo-terminal for the serial dialogue (the platform part of the simulator).
#include <QByteArray>
#include <QString>

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Opens the pty in raw mode; DevicePath() then names the side a client opens.
    bool Open(QString& error);
    QString DevicePath() const { return devicePath_; }
    // Waits up to timeoutMs for bytes; appends them. False on a broken pty.
    bool Read(QByteArray& into, int timeoutMs);
    bool Write(const QByteArray& bytes);

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so that the pty survives a client closing it
    QString devicePath_;
};
