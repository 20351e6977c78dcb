/*
 * Gathers the update module's settings from the ini file, the environment and built-in defaults,
 * and narrows the rights of a file that stores an account. ReadFrom opens the file, calls
 * ProtectAccountFile when HoldsAccount finds a user or password, then lets Read resolve the
 * values. The order within Read decides which source wins.
 */
#include "core/update/UpdateSettings.h"

#include <QFile>

#include "core/app/ConfigFile.h"
#include "core/app/IniFile.h"

namespace {
const QString Section = QStringLiteral("UpdateServer");
const QString BenutzerKey = QStringLiteral("Benutzer");
const QString PasswortKey = QStringLiteral("Passwort");

bool HoldsAccount(const IniFile& ini) {
    return !ini.ReadString(Section, BenutzerKey, {}).isEmpty() ||
           !ini.ReadString(Section, PasswortKey, {}).isEmpty();
}
}  // namespace

namespace UpdateDefaults {
QString LookupUrl() {
    return QStringLiteral("https://www.orvane.de/UpdateServer/Serverinfo.dat");
}
QString SignatureKey() {
    return QStringLiteral("RWT0YH0XZ3aPnlnpwsqP2Hy9RTTQJPjaR8u8bqSM+0B7zNxNzomChjyW");
}
}  // namespace UpdateDefaults

UpdateSettings UpdateSettings::Read(const IniFile& ini) {
    UpdateSettings s;
    s.LookupUrl = ini.ReadString(Section, QStringLiteral("LookupUrl"), {}).trimmed();
    // Without a stored address, ORVANE4_UPDATE_LOOKUP may stand in for the maker's (a site
    // without internet, or tests that must never leave this machine).
    if (s.LookupUrl.isEmpty()) s.LookupUrl = qEnvironmentVariable("ORVANE4_UPDATE_LOOKUP");
    if (s.LookupUrl.isEmpty()) s.LookupUrl = UpdateDefaults::LookupUrl();
    // Taken untrimmed, unlike the other values, since blanks may belong to a password.
    s.Benutzer = ini.ReadString(Section, BenutzerKey, {});
    s.Passwort = ini.ReadString(Section, PasswortKey, {});
    s.CaDatei = ini.ReadString(Section, QStringLiteral("CaDatei"), {}).trimmed();
    s.Signaturschluessel =
        ini.ReadString(Section, QStringLiteral("Signaturschluessel"), {}).trimmed();
    if (s.Signaturschluessel.isEmpty()) s.Signaturschluessel = UpdateDefaults::SignatureKey();
    // A variable that is set but empty still replaces the stored value.
    if (qEnvironmentVariableIsSet("ORVANE4_UPDATE_USER"))
        s.Benutzer = qEnvironmentVariable("ORVANE4_UPDATE_USER");
    if (qEnvironmentVariableIsSet("ORVANE4_UPDATE_PASSWORD"))
        s.Passwort = qEnvironmentVariable("ORVANE4_UPDATE_PASSWORD");
    return s;
}

UpdateSettings UpdateSettings::ReadFrom(const QString& programDir) {
    const QString path = ConfigFile::PathIn(programDir);
    IniFile ini(path);
    if (HoldsAccount(ini)) ProtectAccountFile(path);
    return Read(ini);
}

bool ProtectAccountFile(const QString& path) {
    // True here means there is nothing to protect: no file, or neither user nor password in it.
    if (!QFile::exists(path) || !HoldsAccount(IniFile(path))) return true;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Rights are rewritten when group or others hold some: 0640 becomes 0600, while a file already
    // at 0600 is left untouched.
    if (!(QFile::permissions(path) & others)) return true;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
