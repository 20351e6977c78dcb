#pragma once
// Which module (and which program version and record protocol) the loaded log came from.
#include <QString>

class TranslationTable;

struct ModuleIdentity {
    QString ModuleName;
    QString Location;
    QString FirmwareVersion;
    QString ProgramVersion;
    QString ProtocolVersion;
    int ProtocolLevel = 0;  // 0 = not yet known

    // All five texts set to the "unknown" placeholder (strID_4) of the table's language.
    void SetUnknown(const TranslationTable& mainTexts);
    bool operator==(const ModuleIdentity&) const = default;
};

// The program's own version, stored with every readout and compared by the update check.
inline const char* const ProgramOwnVersion = "4.1.5.11";

// Full header line: the five labels strID_1/2/3/5/6 with their values; an empty value shows as
// the "unknown" text (strID_4) of the table's language.
QString FullHeaderLine(const ModuleIdentity& identity, const TranslationTable& mainTexts);
// Short form shown while a readout identifies the module: three labels with "unknown".
QString ShortHeaderLine(const TranslationTable& mainTexts);
