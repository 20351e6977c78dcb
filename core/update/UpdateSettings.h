#pragma once
// The update module's settings from section [UpdateServer] of Config.ini, beside ServerAdresse
// and ServerPort (which AppSettings holds): where the server is looked up, the FTP account, an
// extra trusted CA file and the public key that installers must be signed with. The account may
// also come from the environment (ORVANE4_UPDATE_USER, ORVANE4_UPDATE_PASSWORD), which wins.
#include <QString>

class IniFile;

struct UpdateSettings {
    QString LookupUrl;  // address of Serverinfo.dat, https unless http is written out
    QString Benutzer;   // FTP account; never shown, logged or traced
    QString Passwort;
    QString CaDatei;             // extra trusted CA certificates (PEM); empty: system store only
    QString Signaturschluessel;  // minisign public key line

    // Reads the keys of `ini`; missing keys give the defaults, then the environment applies.
    static UpdateSettings Read(const IniFile& ini);
    // Config.ini in `programDir`; a file that holds the account is made readable by its owner only.
    static UpdateSettings ReadFrom(const QString& programDir);
};

namespace UpdateDefaults {
// The maker's endpoint for the server look-up.
QString LookupUrl();
// The maker's minisign public key (a public key, not a secret).
QString SignatureKey();
}  // namespace UpdateDefaults

// When the file holds an FTP account, makes it readable and writable by its owner only.
// Returns false when the rights could not be narrowed.
bool ProtectAccountFile(const QString& path);
