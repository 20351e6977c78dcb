#pragma once
// After an update: the installer leaves the previous settings in oldConfig.ini. Every key of it
// is written into Config.ini (the whole text after the first "="), oldConfig.ini is removed,
// and so is the downloaded installer in the temp folder. Failures end the steps silently.
#include <QString>

void AfterUpdateInstalled(const QString& programDir);
// Where the update check stores the downloaded installer.
QString DownloadedInstallerPath();
