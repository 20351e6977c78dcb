#pragma once
// What the identification makes of the module's answer: the protocol level and record
// length, the identity texts and the header line.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/log/ModuleIdentity.h"

class TranslationTable;

struct ProtocolInfo {
    int Level = 0;
    int RecordLength = 0;  // L: fields per record; 0 for an unknown level
    QString Version;       // "1.1", "1.3", "1.4", "1.5" or "1." + level
    bool Known = false;
};
ProtocolInfo ProtocolOf(int level);

// The level that a firmware version and the protocol field (field 4, absent for old
// firmware) give; nullopt when it cannot be decided (a version part that is not a number, or
// a protocol field without an integer after its first ".", or without one where needed).
std::optional<int> DecideProtocolLevel(const QString& firmware,
                                       const std::optional<QString>& protocolField);

struct TcpIdentification {
    ModuleIdentity Identity;  // ProgramVersion "4.1.5.11"
    ProtocolInfo Protocol;    // Known false: the readout ends with the unknown protocol
    QString HeaderLine;
};
// From the fields of a valid code-1 answer (the last field is the checksum). Fields that are
// missing count as empty; the protocol is then unknown.
TcpIdentification InterpretTcpIdentity(const QStringList& fields, const TranslationTable& logTexts);

// The three texts of a serial identification answer.
struct TIDRec {
    QString ModuleName;
    QString Location;
    QString FirmwareVersion;
};
TIDRec ParseIdentity(const QString& reply, const TranslationTable& logTexts);
// The checksum of the text before the first "CS" occurs somewhere behind it.
bool SerialIdentityChecksumOk(const QString& reply);
// strID_1 name, strID_2 location, strID_3 firmware, strID_5 program version; no protocol.
QString SerialHeaderLine(const TIDRec& id, const TranslationTable& logTexts);
