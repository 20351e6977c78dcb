#pragma once
// After an update: the installer leaves the previous settings in oldConfig.ini. Every key of it
// is written into Config.ini (the whole text after the first "="), oldConfig.ini is removed,
// and so are the downloaded installers. Failures end the steps silently.
#include <QString>

void AfterUpdateInstalled(const QString& programDir);
// The per-user folder the update check downloads installers into, readable by its owner only;
// created when missing. Each download is a new file named "Orvane4_Update-*".
QString UpdateDownloadFolder();
QString UpdateDownloadPattern();
