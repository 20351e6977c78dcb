/*
 * Collects the enumerated ports, adds further device paths outside Windows, and keeps the first of
 * any duplicates.
 */
#include "core/module/SerialDeviceList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

QStringList SerialDeviceList::Present(const QString& storedDevice) {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names.append(port.portName());
#else
        names.append(port.systemLocation());
#endif
    }
#ifdef Q_OS_LINUX
    // QDir::System is needed because device files are not listed as ordinary files.
    const QDir dev(QStringLiteral("/dev"));
    const QStringList patterns = {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")};
    for (const QString& name : dev.entryList(patterns, QDir::System, QDir::Name))
        names.append(dev.filePath(name));
#endif
    names.removeDuplicates();
#ifndef Q_OS_WIN
    // Only an absolute path is tested, so a stored "COM1" is not looked up as a relative file.
    if (storedDevice.startsWith(u'/') && !names.contains(storedDevice) &&
        QFileInfo::exists(storedDevice))
        names.append(storedDevice);
#endif
    return names;
}
