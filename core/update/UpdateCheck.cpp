/*
 * Runs one update check from start to end and reports it as a single result. RunUpdateCheck logs
 * in to the stored server, falls back once to the address LookUp fetches, then reads the version
 * file over the same connection and leaves the verdict to OfferOutcome. Each early return sets the
 * outcome first, and the stop request is handed to every transfer.
 */
#include "core/update/UpdateCheck.h"

#include <QUrl>
#include <memory>

#include "core/app/StopRequest.h"

#include "core/module/ModuleFraming.h"
#include "core/update/CurlHandle.h"
#include "core/update/UpdateDownload.h"
#include "core/update/UpdateInfo.h"

namespace {

using Outcome = UpdateCheckResult::Outcome;

// There is no leading "/", so the path is relative to the login folder. FtpUrl encodes the space.
const QString InfoPath = QStringLiteral("Orvane 4/UpdateInfos.xml");
constexpr qint64 MaxInfoBytes = 1 << 20;
constexpr qint64 MaxServerInfoBytes = 300;

// Serverinfo.dat over HTTPS (or plain HTTP when the setting says http://).
std::optional<UpdateServer> LookUp(const UpdateCheckRequest& request, QString& error) {
    const auto address = ServerInfoAddress(request.Settings.LookupUrl);
    if (!address) {
        error = QStringLiteral("LookupUrl is no http(s) address");
        return std::nullopt;
    }
    CurlHandle http(request.Settings.CaDatei, request.Stop);
    // Plain HTTP is allowed only if the address itself has that scheme.
    http.UseHttp(QUrl(*address).scheme() == QLatin1String("http"));
    QByteArray body;
    if (http.GetBytes(*address, MaxServerInfoBytes, body) != CurlHandle::Outcome::Done) {
        error = http.LastError();
        return std::nullopt;
    }
    const auto server = UpdateServer::FromServerInfo(body);
    if (!server) error = QStringLiteral("Serverinfo.dat holds no host:port");
    return server;
}

}  // namespace

UpdateCheckResult RunUpdateCheck(const UpdateCheckRequest& request) {
    UpdateCheckResult result;
    // Done before connecting, so leftovers go even when the check then fails.
    if (!request.DownloadFolder.isEmpty()) RemoveUnverifiedDownloads(request.DownloadFolder);
    result.Server = request.Server;
    const UpdateSettings& s = request.Settings;
    auto ftp = std::make_unique<CurlHandle>(s.CaDatei, request.Stop);
    ftp->UseFtps(s.Benutzer, s.Passwort);
    CurlHandle::Outcome connected =
        ftp->Connect(FtpUrl(request.Server.Host, request.Server.Port, {}));
    // Tested before the fallback, since a stopped check must not start a look-up.
    if (connected == CurlHandle::Outcome::Cancelled) {
        result.Result = Outcome::Cancelled;
        return result;
    }
    // Any failure leads to the look-up, not only an unreachable server.
    if (connected != CurlHandle::Outcome::Done) {
        const auto found = LookUp(request, result.Error);
        if (!found) {
            // LookUp returns nothing both for a failure and for a stop, so the stop request itself
            // is asked which it was.
            if (request.Stop && request.Stop->IsRequested())
                result.Result = Outcome::Cancelled;
            else
                result.Result = Outcome::LookupFailed;
            return result;
        }
        result.Server = *found;
        ftp = std::make_unique<CurlHandle>(s.CaDatei, request.Stop);
        ftp->UseFtps(s.Benutzer, s.Passwort);
        connected = ftp->Connect(FtpUrl(found->Host, found->Port, {}));
        if (connected != CurlHandle::Outcome::Done) {
            result.Error = ftp->LastError();
            result.Result = connected == CurlHandle::Outcome::Cancelled ? Outcome::Cancelled
                                                                        : Outcome::NoConnection;
            return result;
        }
        // Set only after the new server accepted the login. An address that failed is still in
        // Server, but without this mark.
        result.LookedUp = true;
    }

    QByteArray xml;
    const CurlHandle::Outcome fetched =
        ftp->GetBytes(FtpUrl(result.Server.Host, result.Server.Port, InfoPath), MaxInfoBytes, xml);
    // The text must be taken before the handle is destroyed below.
    if (fetched != CurlHandle::Outcome::Done) result.Error = ftp->LastError();
    ftp.reset();  // disconnect
    if (fetched == CurlHandle::Outcome::Cancelled) {
        result.Result = Outcome::Cancelled;
        return result;
    }
    const auto info = fetched == CurlHandle::Outcome::Done ? UpdateInfo::Read(xml) : std::nullopt;
    if (!info) {
        // A transfer error keeps libcurl's text; this one is for a file that arrived but could not
        // be parsed.
        if (result.Error.isEmpty()) result.Error = QStringLiteral("UpdateInfos.xml unreadable");
        result.Result = Outcome::NoResult;
        return result;
    }
    result.NewVersion = info->Version;
    result.ServerPath = info->Pfad;
    result.Result = OfferOutcome(request.CurrentVersion, info->Version, info->Pfad);
    if (result.Result == Outcome::NoResult) result.Error = QStringLiteral("version not comparable");
    return result;
}

UpdateCheckResult::Outcome OfferOutcome(const QString& currentVersion, const QString& newVersion,
                                        const QString& installerPath) {
    const auto order = CompareVersions(currentVersion, newVersion);
    if (!order) return Outcome::NoResult;
    // The own version is the left operand: own 4.1 against offered 4.2 is Less and goes on, while
    // equal or older offers stop here.
    if (*order != VersionOrder::Less) return Outcome::NoUpdate;
    // An offer without an installer path could not be downloaded.
    return installerPath.trimmed().isEmpty() ? Outcome::NoResult : Outcome::UpdateAvailable;
}
