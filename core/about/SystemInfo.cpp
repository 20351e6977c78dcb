/*
 * Gathers operating system, processor and memory facts as display text. Platform functions fetch
 * the raw data, and pure functions turn it into text. On Linux whole files go through PrettyName,
 * CpuModelName or ParseMeminfo; on Windows the system calls supply numbers and strings directly.
 * FormatMemory serves both branches, so the memory text has the same form on each.
 */
#include "core/about/SystemInfo.h"

#include <QFile>
#include <QList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace SystemInfo {

namespace {

// A file that cannot be opened gives an empty array, which the parsers treat like a file without
// the wanted key. At most 1 MiB is read.
QByteArray ReadSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(1 << 20);  // /proc files report size 0; read what is there
}

// The value of "key : value" lines (cpuinfo) or "key: value kB" (meminfo).
std::optional<QByteArray> ColonValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        // Splits at the first colon, so later colons stay in the value. The whole trimmed key must
        // match, and the first match wins: with several processors in cpuinfo, the first one
        // counts.
        if (line.left(colon).trimmed() == key) return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

std::optional<qint64> KibiBytes(const QByteArray& meminfo, const QByteArray& key) {
    const auto value = ColonValue(meminfo, key);
    if (!value) return std::nullopt;
    QByteArray number = *value;
    // The unit must go before the conversion, as toLongLong rejects trailing text: "16384 kB"
    // becomes "16384".
    if (number.endsWith(" kB")) number.chop(3);
    bool ok = false;
    const qint64 kib = number.trimmed().toLongLong(&ok);
    if (!ok || kib < 0) return std::nullopt;
    return kib;
}

}  // namespace

QString PrettyName(const QByteArray& osRelease) {
    for (QByteArray line : osRelease.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=". The first such line decides, even if its value is
        // empty.
        QByteArray value = line.mid(12);
        // Quotes are removed only as a matching pair; the size check keeps a lone quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QByteArray plain;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            plain += value[i];
        }
        return QString::fromUtf8(plain).trimmed();
    }
    return {};
}

QString CpuModelName(const QByteArray& cpuinfo) {
    const auto value = ColonValue(cpuinfo, "model name");
    return value ? QString::fromUtf8(*value).simplified() : QString();
}

std::optional<MemoryFigures> ParseMeminfo(const QByteArray& meminfo) {
    const auto total = KibiBytes(meminfo, "MemTotal");
    auto available = KibiBytes(meminfo, "MemAvailable");
    // The fallback also applies when MemAvailable is present but not a valid number.
    if (!available) available = KibiBytes(meminfo, "MemFree");
    if (!total || !available) return std::nullopt;
    // The kernel's "kB" are units of 1024 bytes, hence the factor.
    return MemoryFigures{*total * 1024, *available * 1024};
}

QString FormatMemory(const MemoryFigures& figures) {
    // Hundredths of a megabyte, rounded, written with the program's decimal comma.
    auto megabytes = [](qint64 bytes) {
        // Rounding once to whole hundredths keeps both parts consistent: 1101005 bytes give 105,
        // written "1,05". The padding to two digits is what prevents "1,5".
        const qint64 hundredths = qRound64(double(bytes) * 100.0 / (1024.0 * 1024.0));
        return QString::number(hundredths / 100) + u',' +
               QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    };
    return megabytes(figures.totalBytes) + QStringLiteral(" MB  (free: ") +
           megabytes(figures.availableBytes) + QStringLiteral(" MB)");
}

QString WindowsName(int platform, unsigned major, unsigned minor, const QString& servicePack) {
    if (platform == 1) {  // Windows 9x
        if (major == 4 && minor == 0) return QStringLiteral("Windows 95");
        // The second character of the service pack text tells the editions apart, as in " A "; the
        // size check protects the index.
        if (major == 4 && minor == 10)
            return servicePack.size() > 1 && servicePack[1] == u'A' ? QStringLiteral("Windows 98SE")
                                                                    : QStringLiteral("Windows 98");
        if (major == 4 && minor == 90) return QStringLiteral("Windows ME");
        return Unknown;
    }
    if (platform == 2) {  // NT
        if (major <= 4) return QStringLiteral("Windows NT");
        if (major == 5 && minor == 0) return QStringLiteral("Windows 2000");
        if (major == 5 && minor == 1) return QStringLiteral("Windows XP");
        if (major == 6 && minor == 0) return QStringLiteral("Windows Vista");
        if (major == 6 && minor == 1) return QStringLiteral("Windows 7");
        return Unknown;
    }
    return Unknown;
}

#ifdef Q_OS_WIN

QString OperatingSystem() {
    OSVERSIONINFOW info{};
    // The call needs the structure size filled in beforehand, or it fails.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma warning(suppress : 4996)
    if (!GetVersionExW(&info)) return Unknown;
    return WindowsName(int(info.dwPlatformId), info.dwMajorVersion, info.dwMinorVersion,
                       QString::fromWCharArray(info.szCSDVersion));
}

QString Processor() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return Unknown;
    wchar_t name[256] = {};
    // One character less than the buffer is offered, because a registry string may come without a
    // terminating zero; the last element then stays zero from the initialisation and ends the
    // text.
    DWORD size = sizeof(name) - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, L"ProcessorNameString", nullptr, nullptr,
                                       reinterpret_cast<LPBYTE>(name), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? QString::fromWCharArray(name).trimmed() : QString();
}

QString Memory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return Unknown;
    return FormatMemory({qint64(status.ullTotalPhys), qint64(status.ullAvailPhys)});
}

#else

QString OperatingSystem() {
    QString name = PrettyName(ReadSmallFile(QStringLiteral("/etc/os-release")));
    // The second file is also tried when the first exists but yields no name.
    if (name.isEmpty()) name = PrettyName(ReadSmallFile(QStringLiteral("/usr/lib/os-release")));
    return name.isEmpty() ? Unknown : name;
}

QString Processor() {
    const QString name = CpuModelName(ReadSmallFile(QStringLiteral("/proc/cpuinfo")));
    return name.isEmpty() ? Unknown : name;
}

QString Memory() {
    const auto figures = ParseMeminfo(ReadSmallFile(QStringLiteral("/proc/meminfo")));
    return figures ? FormatMemory(*figures) : Unknown;
}

#endif

}  // namespace SystemInfo
