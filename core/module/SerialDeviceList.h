#pragma once
// The serial devices present on this computer, in the order the system lists them: Qt's serial
// port enumeration (names such as "COM1" on Windows, device paths elsewhere), on Linux also
// every /dev/ttyUSB* and /dev/ttyACM*, and a stored device that still exists (a pseudo-terminal
// of the simulator, for example) when none of these names it.
#include <QString>
#include <QStringList>

class SerialDeviceList {
public:
    static QStringList Present(const QString& storedDevice = {});
};
