#pragma once
// The serial link of the module dialogue (38400 baud, 8 data bits), used blocking on the
// worker thread. Every failing operation first reports the lost connection through the
// error notification (once per link), then fails.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

class SerialLink {
public:
    static constexpr int SliceMs = 50;
    // A reply (a day's records) longer than this ends the read: no real day comes near it.
    static constexpr qsizetype MaxReplySize = qsizetype(64) << 20;
    enum class ReadStatus { Reply, Failed, Stopped };

    SerialLink();
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // False when the device name is empty.
    bool Configure(const QString& device, int timeoutMs);
    void SetStopRequest(std::function<bool()> stopRequested);
    // Called once, before the first failing operation returns.
    void SetErrorNotification(std::function<void(const QString& error)> notify);

    bool IsOpen() const;
    bool Open();
    void Close();
    bool Write(const QByteArray& bytes);
    // Bytes up to and including the first ";"; every byte must come within the time-out.
    ReadStatus ReadUntilSemicolon(QByteArray& reply);

private:
    bool Fail(const QString& error);
    bool Stopped() const { return stopRequested_ && stopRequested_(); }

    std::unique_ptr<QSerialPort> port_;
    QString device_;
    int timeoutMs_ = 20000;
    std::function<bool()> stopRequested_;
    std::function<void(const QString&)> notify_;
    bool notified_ = false;
    QByteArray pending_;  // bytes read past the last ";"
};
