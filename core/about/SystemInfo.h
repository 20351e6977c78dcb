#pragma once
// Facts about the computer for the about window: operating system, processor and physical
// memory. Each reads "unknown" when it cannot be found out. The text forms are the same on every
// platform; how the values are obtained is platform code (Linux: /etc/os-release, /proc/cpuinfo,
// /proc/meminfo; Windows: the version query, the registry and the memory status).
#include <QByteArray>
#include <QString>
#include <optional>

namespace SystemInfo {

QString OperatingSystem();
QString Processor();
QString Memory();

// The text parts, kept apart from the reading so that they can be tested with any input.
// PRETTY_NAME of an os-release file, quotes and escapes removed; empty when it has none.
QString PrettyName(const QByteArray& osRelease);
// The first "model name" of /proc/cpuinfo; empty when there is none.
QString CpuModelName(const QByteArray& cpuinfo);
struct MemoryFigures {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
};
// MemTotal and MemAvailable (MemFree on kernels without it) of /proc/meminfo.
std::optional<MemoryFigures> ParseMeminfo(const QByteArray& meminfo);
// "3071,48 MB  (free: 1210,02 MB)": bytes / 1024 / 1024 with two decimals and the comma.
QString FormatMemory(const MemoryFigures& figures);
// The name of a Windows version as the version query reports it ("unknown" for any version
// after Windows 7 and for unknown platforms). platform: 1 the 9x family, 2 the NT family.
QString WindowsName(int platform, unsigned major, unsigned minor, const QString& servicePack);

inline const QString Unknown = QStringLiteral("unknown");

}  // namespace SystemInfo
