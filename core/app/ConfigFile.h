#pragma once
// Config.ini of the main window: the start-up reads and the shutdown writes in their order.
#include <QString>

#include "core/app/AppSettings.h"

class IniFile;

namespace ConfigFile {

QString FileName();  // "Config.ini"
QString PathIn(const QString& programDir);

// Start-up: reads every main-window key. A missing file or key gives the defaults. The settings
// hand-over after an update (core/update/SettingsHandOver) runs before it.
void ReadStartup(const QString& programDir, AppSettings& settings, WindowSettings& window);
// Reads the keys of a loaded file; used by ReadStartup and by tests.
void ReadKeys(const IniFile& ini, AppSettings& settings, WindowSettings& window);

// Shutdown: writes the keys in shutdown order. `maximised` writes only FullScreen = 1 and keeps
// the stored position. Returns false when the file could not be written (the old file is then
// unchanged); *error says why.
bool WriteShutdown(const QString& programDir, const AppSettings& settings,
                   const WindowSettings& window, bool maximised, QString* error = nullptr);
void WriteKeys(IniFile& ini, const AppSettings& settings, const WindowSettings& window,
               bool maximised);

}  // namespace ConfigFile
