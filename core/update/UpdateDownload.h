#pragma once
// Downloads the offered installer and its detached signature (server path + ".minisig") into
// a new file of our own, created exclusively in `folder`, and keeps it only when the signature
// holds for the maker's public key. Blocking; run it off the interface thread.
#include <QString>

#include "core/update/UpdateServer.h"
#include "core/update/UpdateSettings.h"

class StopRequest;

struct UpdateDownloadResult {
    enum class Outcome { Downloaded, NoConnection, SignatureInvalid, Failed, Cancelled };
    Outcome Result = Outcome::Failed;
    QString Path;   // the verified installer (Downloaded only)
    QString Error;  // what failed (never the account)
};

UpdateDownloadResult DownloadInstaller(const UpdateServer& server, const UpdateSettings& settings,
                                       const QString& serverPath, const QString& folder,
                                       const StopRequest* stop);

// The suffix of an installer whose signature was not yet checked.
QString UnverifiedSuffix();
// Removes what downloads that were killed before their signature check left in `folder` (never
// the file of a download still running); returns how many went. Every download and every
// update check that keeps its installers in `folder` calls it first.
int RemoveUnverifiedDownloads(const QString& folder);
