/*
 * Wraps one libcurl easy handle for FTPS and HTTP transfers. The constructor sets what both share,
 * then UseFtps or UseHttp adds the protocol's options before Connect, Get or GetBytes is called.
 * These all end in Perform, which runs the transfer on the calling thread and turns libcurl's code
 * into an Outcome. Meanwhile libcurl calls back into Write, which feeds the sink, and Progress,
 * which watches for a stop request.
 */
#include "core/update/CurlHandle.h"

#include <curl/curl.h>

#include <QStringList>
#include <QUrl>
#include <mutex>

#include "core/app/StopRequest.h"

namespace {

void GlobalInit() {
    static std::once_flag once;
    // The global set-up is shared by the whole process, so call_once keeps it to one run even when
    // handles are created on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr long ConnectTimeoutMs = 10000;
constexpr long ReadTimeoutSeconds = 10;  // no byte for this long ends the transfer
constexpr long ListenTimeoutMs = 60000;

// Failures before the server accepted us: name, route, TLS, certificate, login.
bool IsConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        // libcurl also gives this code for a stalled transfer and for the total time limit of
        // UseHttp, so those end as NoConnection too.
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_USE_SSL_FAILED:
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_WEIRD_SERVER_REPLY:
            return true;
        default:
            return false;
    }
}

}  // namespace

CurlHandle::CurlHandle(const QString& caFile, const StopRequest* stop)
    : stop_(stop), caFile_(caFile.toLocal8Bit()) {
    GlobalInit();
    curl_ = curl_easy_init();
    // The handle stays null here; the Use methods then do nothing and Perform reports the failure.
    if (!curl_) return;
    // libcurl keeps this pointer and the `this` pointers below, so the object must stay at its
    // address while the handle lives.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // transfers run on a worker thread.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host; the peer check alone accepts a valid
    // certificate of another host.
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.isEmpty()) {
        // The file adds to the system's roots: the directory store stays in use.
        curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile_.constData());
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (info && info->capath) curl_easy_setopt(curl_, CURLOPT_CAPATH, info->capath);
    }
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, ReadTimeoutSeconds);
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlHandle::Write);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlHandle::Progress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    // Progress callbacks are off by default; without this line a stop request would go unnoticed
    // during a transfer.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
}

CurlHandle::~CurlHandle() {
    if (curl_) curl_easy_cleanup(curl_);
}

void CurlHandle::UseFtps(const QString& user, const QString& password) {
    if (!curl_) return;
    protocol_ = "ftp";
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    // AUTH TLS after connecting; TLS required for login and for every data connection (PROT P).
    curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl_, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    // Lower and upper bound are the same, so only TLS 1.2 is negotiated.
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION,
                     long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(curl_, CURLOPT_FTPPORT, nullptr);  // passive
    curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, 0L);  // image type
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, ReadTimeoutSeconds);
    curl_easy_setopt(curl_, CURLOPT_ACCEPTTIMEOUT_MS, ListenTimeoutMs);
    // libcurl copies string options, so the temporary byte arrays may end with the statement.
    curl_easy_setopt(curl_, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, password.toUtf8().constData());
}

void CurlHandle::UseHttp(bool allowPlainHttp) {
    if (!curl_) return;
    protocol_ = allowPlainHttp ? "http,https" : "https";
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocol_.constData());
    // Bounds the whole request, connecting included, even while data keeps arriving.
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(curl_, CURLOPT_FAILONERROR, 1L);  // an error page is no answer
}

CurlHandle::Outcome CurlHandle::Connect(const QString& url) {
    return Perform(url, true, nullptr);
}

CurlHandle::Outcome CurlHandle::Get(const QString& url, const Sink& sink) {
    return Perform(url, false, &sink);
}

CurlHandle::Outcome CurlHandle::GetBytes(const QString& url, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    const Sink sink = [&bytes, maxBytes](const char* data, size_t size) {
        // Checked before appending, so `bytes` never exceeds the limit: with 90 of 100 bytes held,
        // a block of 20 is refused and the outcome is WriteFailed.
        if (bytes.size() + qint64(size) > maxBytes) return false;
        bytes.append(data, qsizetype(size));
        return true;
    };
    const Outcome outcome = Get(url, sink);
    // Drops a partial answer, so the caller sees either all of it or nothing.
    if (outcome != Outcome::Done) bytes.clear();
    return outcome;
}

CurlHandle::Outcome CurlHandle::Perform(const QString& url, bool noBody, const Sink* sink) {
    if (!curl_) {
        lastError_ = QStringLiteral("libcurl could not be started");
        return Outcome::Failed;
    }
    if (stop_ && stop_->IsRequested()) return Outcome::Cancelled;
    const QByteArray address = url.toUtf8();
    // Emptied so that a message from an earlier transfer is not taken for this one; if it stays
    // empty, the general text of the code is used.
    errorBuffer_[0] = '\0';
    sink_ = sink;
    sinkFailed_ = false;
    curl_easy_setopt(curl_, CURLOPT_URL, address.constData());
    // Set on each call because options persist on the handle: a Get after a Connect would
    // otherwise fetch no content.
    curl_easy_setopt(curl_, CURLOPT_NOBODY, noBody ? 1L : 0L);
    const CURLcode code = curl_easy_perform(curl_);
    // The sink belongs to the caller and is only borrowed for the transfer.
    sink_ = nullptr;
    if (code == CURLE_OK) {
        lastError_.clear();
        return Outcome::Done;
    }
    lastError_ = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code));
    if (code == CURLE_ABORTED_BY_CALLBACK) return Outcome::Cancelled;
    // The flag tells a refusal by the sink from other write errors, which end as Failed.
    if (code == CURLE_WRITE_ERROR && sinkFailed_) return Outcome::WriteFailed;
    return IsConnectionFailure(code) ? Outcome::NoConnection : Outcome::Failed;
}

size_t CurlHandle::Write(char* data, size_t size, size_t count, void* self) {
    auto* handle = static_cast<CurlHandle*>(self);
    const size_t bytes = size * count;
    // Without a sink, as in Connect, data is dropped but reported as taken, so the transfer goes
    // on.
    if (!handle->sink_) return bytes;
    if (!(*handle->sink_)(data, bytes)) {
        handle->sinkFailed_ = true;
        // Returning fewer bytes than were offered makes libcurl end the transfer with
        // CURLE_WRITE_ERROR.
        return 0;
    }
    return bytes;
}

int CurlHandle::Progress(void* self, long long, long long, long long, long long) {
    const auto* handle = static_cast<CurlHandle*>(self);
    // A non-zero value aborts with CURLE_ABORTED_BY_CALLBACK, which Perform reports as Cancelled.
    return handle->stop_ && handle->stop_->IsRequested() ? 1 : 0;
}

QString FtpUrl(const QString& host, quint16 port, const QString& path) {
    for (QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
    QString url = QStringLiteral("ftp://") + host + u':' + QString::number(port) + u'/';
    // A leading "/" is sent as "%2F" so that libcurl asks for the path from the root.
    if (path.startsWith(u'/')) url += QStringLiteral("%2F");
    QStringList encoded;
    // Each part is encoded on its own so that the slashes remain separators: "/a b/c" ends up as
    // "/%2Fa%20b/c" after the port.
    for (const QString& part : path.mid(path.startsWith(u'/') ? 1 : 0).split(u'/'))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return url + encoded.join(u'/');
}
