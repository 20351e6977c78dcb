#pragma once
// After an update: the installer leaves the previous settings in oldConfig.ini. Every key of it
// is written into Config.ini (the whole text after the first "="), oldConfig.ini is removed,
// and so are the downloaded installers. Failures end the steps silently.
#include <QString>

// Start-up, before Config.ini is read: when Update/UpdateInstalliert is 1, runs
// AfterUpdateInstalled and writes the flag back as 0. False (with the reason in `error`) when
// the reset flag could not be saved; the file before stays as it was.
bool HandOverAtStart(const QString& programDir, QString* error = nullptr);
void AfterUpdateInstalled(const QString& programDir);
// The per-user folder the update check downloads installers into, readable by its owner only;
// created when missing. Each download is a new file named "Orvane4_Update-*".
QString UpdateDownloadFolder();
QString UpdateDownloadPattern();
