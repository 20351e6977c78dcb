#pragma once
// JSON of the command-line contract: row objects (the 19 fields in field order) and identity
// objects. Numbers in their shortest round-trip form, Null as null.
#include <QByteArray>
#include <QString>

class LogTable;
struct LogRecord;
struct ModuleIdentity;

namespace JsonOutput {
void AppendString(QByteArray& out, const QString& text);
void AppendNumber(QByteArray& out, double value);
// {"Position":1,"Datum":"04.06.2020",...}
void AppendRowObject(QByteArray& out, const LogTable& table, qsizetype row);
// "ModuleName":...,"ProtocolLevel":n  (members only, no braces)
void AppendIdentityMembers(QByteArray& out, const ModuleIdentity& identity);
}  // namespace JsonOutput
