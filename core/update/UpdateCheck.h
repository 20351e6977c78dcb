#pragma once
// The update check without windows: connect to the stored FTP server (explicit TLS), look the
// server up through Serverinfo.dat when that fails, read UpdateInfos.xml and compare its
// version with the program's own. Blocking; run it on a worker thread in a window.
#include <QString>

#include "core/update/UpdateServer.h"
#include "core/update/UpdateSettings.h"

class StopRequest;

struct UpdateCheckRequest {
    UpdateServer Server;  // ServerAdresse and ServerPort of the settings
    UpdateSettings Settings;
    QString CurrentVersion;
    const StopRequest* Stop = nullptr;
    // Where installers are downloaded to, when known: what a download killed before its
    // signature check left there is removed first.
    QString DownloadFolder;
};

struct UpdateCheckResult {
    enum class Outcome {
        UpdateAvailable,
        NoUpdate,
        NoConnection,  // the server from the look-up did not answer either
        LookupFailed,  // stored server failed and Serverinfo.dat gave no answer
        NoResult,      // UpdateInfos.xml missing or unreadable, or a version not comparable
        Cancelled,
    };
    Outcome Result = Outcome::NoResult;
    QString NewVersion;
    QString ServerPath;
    UpdateServer Server;    // the server used last
    bool LookedUp = false;  // Server came from Serverinfo.dat and answered: keep it
    QString Error;          // what failed (host and reason; never the account)
};

UpdateCheckResult RunUpdateCheck(const UpdateCheckRequest& request);

// What an offered version means against the own one: UpdateAvailable when it is newer and names
// an installer, NoResult when a part of it is no number, otherwise NoUpdate (also for "0").
UpdateCheckResult::Outcome OfferOutcome(const QString& currentVersion, const QString& newVersion,
                                        const QString& installerPath);
