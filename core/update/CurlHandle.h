#pragma once
// One libcurl easy handle with the update's transport rules: certificate chain and host name
// always verified (system roots plus an optional CA file), time-outs, a stop request, no
// redirects and only the protocol the address names. The FTP account is handed to libcurl
// only; no text of this class ever contains it.
#include <QByteArray>
#include <QString>
#include <functional>

class StopRequest;
typedef void CURL;

class CurlHandle {
public:
    // Receives the body in pieces; false stops the transfer as a write failure.
    using Sink = std::function<bool(const char* data, size_t size)>;
    enum class Outcome { Done, NoConnection, Failed, WriteFailed, Cancelled };

    CurlHandle(const QString& caFile, const StopRequest* stop);
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // FTP with explicit TLS 1.2 on control and data connections, passive, image type.
    void UseFtps(const QString& user, const QString& password);
    // HTTP(S) GET; `allowPlainHttp` only when the setting names http itself.
    void UseHttp(bool allowPlainHttp);
    // Connects and logs in (FTP) without transferring anything.
    Outcome Connect(const QString& url);
    Outcome Get(const QString& url, const Sink& sink);
    // Into memory; more than `maxBytes` is a failure.
    Outcome GetBytes(const QString& url, qint64 maxBytes, QByteArray& bytes);
    // libcurl's text for the last failure (host and reason, never the account).
    QString LastError() const { return lastError_; }

private:
    Outcome Perform(const QString& url, bool noBody, const Sink* sink);
    static size_t Write(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self, long long, long long, long long, long long);

    CURL* curl_ = nullptr;
    const StopRequest* stop_ = nullptr;
    const Sink* sink_ = nullptr;
    bool sinkFailed_ = false;
    QByteArray caFile_;
    QByteArray protocol_;
    QString lastError_;
    char errorBuffer_[256] = {};
};

// ftp://host:port/ and the server path, each part percent-encoded ("/" first: absolute path).
// Empty for a path with control characters.
QString FtpUrl(const QString& host, quint16 port, const QString& path);
