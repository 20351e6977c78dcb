#include "core/update/UpdateDownload.h"

#include <QDir>
#include <QTemporaryFile>

#include "core/update/CurlHandle.h"
#include "core/update/MinisignVerifier.h"

namespace {

using Outcome = UpdateDownloadResult::Outcome;
constexpr qint64 MaxSignatureBytes = 4096;
constexpr qint64 MaxInstallerBytes = qint64(2) << 30;

QString InstallerSuffix() {
#ifdef Q_OS_WIN
    return QStringLiteral(".exe");
#else
    return QStringLiteral(".deb");
#endif
}

Outcome FromTransfer(CurlHandle::Outcome outcome) {
    switch (outcome) {
        case CurlHandle::Outcome::NoConnection:
            return Outcome::NoConnection;
        case CurlHandle::Outcome::Cancelled:
            return Outcome::Cancelled;
        default:
            return Outcome::Failed;
    }
}

}  // namespace

UpdateDownloadResult DownloadInstaller(const UpdateServer& server, const UpdateSettings& settings,
                                       const QString& serverPath, const QString& folder,
                                       const StopRequest* cancel) {
    UpdateDownloadResult result;
    const MinisignVerifier verifier(settings.Signaturschluessel);
    if (!verifier.HasKey()) {
        result.Result = Outcome::SignatureInvalid;
        result.Error = QStringLiteral("Signaturschluessel is no minisign public key");
        return result;
    }
    const QString installerUrl = FtpUrl(server.Host, server.Port, serverPath);
    if (installerUrl.isEmpty()) {
        result.Error = QStringLiteral("bad installer path");
        return result;
    }
    // A new name that nobody else can have placed a file or link at.
    QTemporaryFile file(
        QDir(folder).filePath(QStringLiteral("Orvane4_Update-XXXXXX") + InstallerSuffix()));
    if (!file.open()) {
        result.Error = file.errorString();
        return result;
    }
    file.setAutoRemove(true);

    CurlHandle ftp(settings.CaDatei, cancel);
    ftp.UseFtps(settings.Benutzer, settings.Passwort);
    CurlHandle::Outcome transfer = ftp.Connect(FtpUrl(server.Host, server.Port, {}));
    QByteArray signature;
    if (transfer == CurlHandle::Outcome::Done) {
        transfer =
            ftp.GetBytes(FtpUrl(server.Host, server.Port, serverPath + QStringLiteral(".minisig")),
                         MaxSignatureBytes, signature);
        // An installer without its signature is refused like one with a wrong signature.
        if (transfer == CurlHandle::Outcome::Failed ||
            transfer == CurlHandle::Outcome::WriteFailed) {
            result.Result = Outcome::SignatureInvalid;
            result.Error = ftp.LastError();
            return result;
        }
    }
    if (transfer == CurlHandle::Outcome::Done) {
        qint64 written = 0;
        const CurlHandle::Sink sink = [&file, &written](const char* data, size_t size) {
            if (written + qint64(size) > MaxInstallerBytes) return false;
            if (file.write(data, qint64(size)) != qint64(size)) return false;
            written += qint64(size);
            return true;
        };
        transfer = ftp.Get(installerUrl, sink);
    }
    if (transfer != CurlHandle::Outcome::Done) {
        result.Result = FromTransfer(transfer);
        result.Error =
            transfer == CurlHandle::Outcome::WriteFailed ? file.errorString() : ftp.LastError();
        return result;
    }
    if (!file.flush()) {
        result.Error = file.errorString();
        return result;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        result.Error = file.errorString();
        return result;
    }
    if (verifier.VerifyFile(file.fileName(), signature) != MinisignVerifier::Result::Valid) {
        result.Result = Outcome::SignatureInvalid;
        result.Error = QStringLiteral("the installer's signature does not hold");
        return result;  // the file goes with `file`
    }
    file.setAutoRemove(false);
    result.Result = Outcome::Downloaded;
    result.Path = file.fileName();
    return result;
}
