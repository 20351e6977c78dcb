#pragma once
// Which module (and which program version and record protocol) the loaded log came from.
#include <QString>

struct ModuleIdentity {
    QString ModuleName;
    QString Location;
    QString FirmwareVersion;
    QString ProgramVersion;
    QString ProtocolVersion;
    int ProtocolLevel = 0;  // 0 = not yet known

    bool operator==(const ModuleIdentity&) const = default;
};

// The program's own version, stored with every readout and compared by the update check.
inline const char* const ProgramOwnVersion = ORVANE4_VERSION;
