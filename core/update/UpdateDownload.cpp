/*
 * Fetches an installer into a locked temporary file and gives it its final name only after its
 * signature was verified. DownloadInstaller checks the key and path before any network use, then
 * loads the signature, then the installer, then syncs, verifies and renames. Until the very end
 * the temporary file object owns the file, so each early return deletes it.
 */
#include "core/update/UpdateDownload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>

#include "core/files/PosixFile.h"
#include "core/files/SafeFile.h"
#include "core/update/CurlHandle.h"
#include "core/update/MinisignVerifier.h"

namespace {

using Outcome = UpdateDownloadResult::Outcome;
constexpr qint64 MaxSignatureBytes = 4096;
// 2 GiB, or 2147483648 bytes. The cast comes before the shift because the value does not fit a
// 32-bit int.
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
        // Failed and WriteFailed end up here; the caller handles Done itself.
        default:
            return Outcome::Failed;
    }
}

}  // namespace

UpdateDownloadResult DownloadInstaller(const UpdateServer& server, const UpdateSettings& settings,
                                       const QString& serverPath, const QString& folder,
                                       const StopRequest* stop) {
    UpdateDownloadResult result;
    const MinisignVerifier verifier(settings.Signaturschluessel);
    if (!verifier.HasKey()) {
        result.Result = Outcome::SignatureInvalid;
        result.Error = QStringLiteral("Signaturschluessel is no minisign public key");
        return result;
    }
    const QString installerUrl = FtpUrl(server.Host, server.Port, serverPath);
    if (installerUrl.isEmpty()) {
        // Result keeps its default, Failed, here and at the other returns that set only Error.
        result.Error = QStringLiteral("bad installer path");
        return result;
    }
    // Runs before the new file exists, so it meets only files of other downloads.
    RemoveUnverifiedDownloads(folder);
    // A new name that nobody else can have placed a file or link at. Until its signature holds
    // it carries the suffix of an unverified download and stays locked, so that a download
    // killed half-way is recognised and removed by the next one.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Orvane4_Update-XXXXXX") +
                                              InstallerSuffix() + UnverifiedSuffix()));
    if (!file.open()) {
        result.Error = file.errorString();
        return result;
    }
    file.setAutoRemove(true);
    if (!PosixFile::Lock(file.handle())) {
        result.Error = PosixFile::ErrorText(errno);
        return result;
    }

    CurlHandle ftp(settings.CaDatei, stop);
    ftp.UseFtps(settings.Benutzer, settings.Passwort);
    // Logging in separately keeps connection trouble apart from a missing signature: a failure
    // here is passed on as it is, while a failed signature transfer below counts as
    // SignatureInvalid.
    CurlHandle::Outcome transfer = ftp.Connect(FtpUrl(server.Host, server.Port, {}));
    QByteArray signature;
    if (transfer == CurlHandle::Outcome::Done) {
        // The small signature comes first, so an installer without one costs no large transfer.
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
            // Tested before writing, so the file never exceeds the limit. With 2147483000 bytes
            // written, a piece of 1000 would make 2147484000 and is refused.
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
    // VerifyFile opens the file again by name, so bytes still in this object's buffer must be
    // written out first.
    if (!file.flush() || !PosixFile::Sync(file.handle())) {
        result.Error = file.errorString();
        return result;
    }
    // Checked while the file is still open and locked; renamed to its final name only then.
    if (verifier.VerifyFile(file.fileName(), signature) != MinisignVerifier::Result::Valid) {
        result.Result = Outcome::SignatureInvalid;
        result.Error = QStringLiteral("the installer's signature does not hold");
        return result;  // the file goes with `file`
    }
    const QString unverified = file.fileName();
    // "Orvane4_Update-aB3xYz.deb.unverified" becomes "Orvane4_Update-aB3xYz.deb".
    const QString verified = unverified.chopped(UnverifiedSuffix().size());
    if (!PosixFile::Rename(QFile::encodeName(unverified), QFile::encodeName(verified))) {
        result.Error = PosixFile::ErrorText(errno);
        return result;
    }
    // Only after the rename worked; had it failed, the unverified file would still be removed
    // automatically.
    file.setAutoRemove(false);
    file.close();
    result.Result = Outcome::Downloaded;
    result.Path = verified;
    return result;
}

QString UnverifiedSuffix() {
    return QStringLiteral(".unverified");
}

int RemoveUnverifiedDownloads(const QString& folder) {
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral("Orvane4_Update-*") + UnverifiedSuffix()},
                      QDir::Files | QDir::Hidden | QDir::System);
    // Verified installers lack the suffix and are not listed. Only files really removed are
    // counted.
    for (const QString& name : names)
        if (SafeFile::RemoveUnheld(QFile::encodeName(dir.filePath(name)))) ++removed;
    return removed;
}
