/*
 * Fills a MakerInfo from an ini file: LoadInstalled finds the path, Load checks it and reads the
 * trimmed values.
 */
#include "core/about/MakerInfo.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"

QString MakerInfo::FileName() {
    return QStringLiteral("Hersteller.ini");
}

MakerInfo MakerInfo::Load(const QString& path) {
    MakerInfo info;
    // An empty path ends here too, so LoadInstalled needs no check of its own.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return info;
    const IniFile ini(path);
    const QString section = QStringLiteral("Hersteller");
    auto read = [&](const char* key) {
        return ini.ReadString(section, QString::fromLatin1(key), QString()).trimmed();
    };
    info.Firma = read("Firma");
    info.Strasse = read("Strasse");
    info.Ort = read("Ort");
    info.Land = read("Land");
    info.Telefon = read("Telefon");
    info.Fax = read("Fax");
    info.EMail = read("EMail");
    info.Web = read("Web");
    const QString logo = read("Logo");
    if (!logo.isEmpty()) {
        // A relative logo name is resolved against the ini file's folder, not the working
        // directory; an absolute one stays as it is.
        const QString logoPath = QFileInfo(path).dir().absoluteFilePath(logo);
        if (QFileInfo(logoPath).isFile()) info.LogoPath = logoPath;
    }
    return info;
}

MakerInfo MakerInfo::LoadInstalled() {
    return Load(FindDataFile(FileName()));
}
