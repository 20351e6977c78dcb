#pragma once
// Config.ini of the main window: the start-up reads and the shutdown writes in their order.
#include <QString>

#include "core/app/AppSettings.h"

class IniFile;

namespace ConfigFile {

QString FileName();  // "Config.ini"
QString PathIn(const QString& programDir);

// Start-up: runs the settings hand-over when Update/UpdateInstalliert is 1 (then writes 0 and
// saves), then reads every main-window key. A missing file or key gives the defaults. False
// (with the reason in `error`) when the reset flag could not be saved; the settings are read
// all the same and the file before stays as it was.
bool ReadStartup(const QString& programDir, AppSettings& settings, WindowSettings& window,
                 QString* error = nullptr);
// Reads only the keys (no hand-over); used by ReadStartup and by tests.
void ReadKeys(const IniFile& ini, AppSettings& settings, WindowSettings& window);

// Shutdown: writes the keys in shutdown order. `maximised` writes only FullScreen = 1 and keeps
// the stored position. Returns false when the file could not be written (the old file is then
// unchanged); *error says why.
bool WriteShutdown(const QString& programDir, const AppSettings& settings,
                   const WindowSettings& window, bool maximised, QString* error = nullptr);
void WriteKeys(IniFile& ini, const AppSettings& settings, const WindowSettings& window,
               bool maximised);

}  // namespace ConfigFile
