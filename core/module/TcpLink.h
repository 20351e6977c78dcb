#pragma once
// The TCP link of the module dialogue, used blocking on the worker thread. Waits run in short
// slices and ask `stopRequested` between them, so a stop is seen within one slice.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

#include "core/module/LinkFailure.h"

class QTcpSocket;

class TcpLink {
public:
    static constexpr int MaxLineLength = 16384;
    static constexpr int SliceMs = 50;

    enum class ReadStatus {
        Line,     // a complete line (without CR LF)
        Timeout,  // no complete line within the read time-out: the empty line
        Failed,   // the link is closed or broken, or the line is too long
        Stopped,  // stopRequested said yes
    };

    // A time-out in seconds as the milliseconds the link waits, at most what an int holds
    // (about 24 days).
    static int Milliseconds(int seconds);

    TcpLink();
    ~TcpLink();
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    // False when the host is not an IPv4 address or the port is not a number 1..65535.
    bool Configure(const QString& host, const QString& port, int connectTimeoutMs,
                   int readTimeoutMs);
    void SetStopRequest(std::function<bool()> stopRequested);

    bool Connect();
    // Why the last Configure, Connect, write or read failed; None while nothing failed.
    LinkFailure Failure() const { return failure_; }
    bool IsConnected() const;
    void Disconnect();
    // Writes the bytes and CR LF.
    bool WriteLine(QByteArrayView bytes);
    ReadStatus ReadLine(QByteArray& line);

private:
    bool Stopped() const { return stopRequested_ && stopRequested_(); }
    void NoteSocketFailure(bool connecting);

    std::unique_ptr<QTcpSocket> socket_;
    QString host_;
    quint16 port_ = 0;
    bool configured_ = false;
    LinkFailure failure_ = LinkFailure::None;
    int connectTimeoutMs_ = 30000;
    int readTimeoutMs_ = 30000;
    std::function<bool()> stopRequested_;
    QByteArray buffer_;
    qsizetype readPos_ = 0;  // start of unread bytes in buffer_
    qsizetype scanPos_ = 0;  // bytes before this contain no LF
};
