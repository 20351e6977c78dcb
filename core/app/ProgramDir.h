#pragma once
#include <QString>
#include <QStringList>

// Folder for Config.ini, DebugFile.txt, the address list and the localizer files:
// $ORVANE4_HOME when set, else the program's folder when writable and the program is not
// installed, else the per-user folder. Created when missing.
QString ProgramDir();
// Whether the program runs from an installation ("<prefix>/bin" beside "<prefix>/share/orvane4").
bool IsInstalled();
// The per-user settings folder shared by all three programs ("~/.config/orvane4").
QString UserSettingsDir();
// Folder of the program file (read-only data shipped with it, e.g. Images/).
QString ProgramFileDir();
// Folders searched for a data file shipped with the program, first match wins: the settings
// folder (a user's own copy), beside the program file (the build tree, a portable copy), and
// "../share/orvane4" from the program file (an installed program).
QStringList DataDirs();
// Path of a data file such as "Images/zahnrad.png"; empty when none of DataDirs() has it.
QString FindDataFile(const QString& relative);
