#pragma once
#include <QString>

// Folder for Config.ini, DebugFile.txt, the address list and the localizer files:
// $ORVANE4_HOME when set, else the program's folder when writable, else the per-user
// configuration folder. Created when missing.
QString ProgramDir();
// Folder of the program file (read-only data shipped with it, e.g. Images/).
QString ProgramFileDir();
