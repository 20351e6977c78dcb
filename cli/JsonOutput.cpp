/*
 * Builds JSON text by appending UTF-8 bytes straight to a buffer the caller owns, so many rows can
 * share one buffer without a document tree. The row and identity functions put each member
 * together in two steps: Key writes the separator and name, then a helper writes the value or
 * null. Nothing here keeps state or checks syntax, so the order of calls alone makes the result
 * valid JSON.
 */
#include "cli/JsonOutput.h"

#include <charconv>

#include "core/app/Formats.h"
#include "core/log/LogTable.h"
#include "core/log/ModuleIdentity.h"

namespace JsonOutput {

// Works byte by byte on the UTF-8 form. Bytes of multi-byte characters are 0x80 or higher, so none
// can be mistaken for a quote or a backslash, and they pass through unchanged.
void AppendString(QByteArray& out, const QString& text) {
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if ((unsigned char)c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", (unsigned char)c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// double, whatever the locale: 0.1 stays 0.1 and 5.0 becomes 5. It writes no terminator, so the
// length comes from res.ptr.
void AppendNumber(QByteArray& out, double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr - buf);
}

namespace {

// The name goes out unescaped, so pass plain literals only.
void Key(QByteArray& out, const char* name, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
}

// Tests the optional, not the number: 0 is written as 0.
void OptInt(QByteArray& out, std::optional<int> v) {
    if (v)
        out += QByteArray::number(*v);
    else
        out += "null";
}

void OptNumber(QByteArray& out, std::optional<double> v) {
    if (v)
        AppendNumber(out, *v);
    else
        out += "null";
}

void OptText(QByteArray& out, const std::optional<QString>& v) {
    if (v)
        AppendString(out, *v);
    else
        out += "null";
}

}  // namespace

// Every key is written even when its value is null, so all rows have the same members. Callers add
// the line break.
void AppendRowObject(QByteArray& out, const LogTable& t, qsizetype row) {
    out += '{';
    Key(out, "Position", true);
    out += QByteArray::number(t.Position(row));
    Key(out, "Datum");
    if (auto d = t.Datum(row))
        AppendString(out, Formats::FormatDate(*d));
    else
        out += "null";
    Key(out, "Uhrzeit");
    if (auto s = t.Uhrzeit(row))
        AppendString(out, Formats::FormatTime(*s));
    else
        out += "null";
    Key(out, "IO");
    OptInt(out, t.Int(row, LogField::IO));
    Key(out, "WEA");
    OptInt(out, t.Int(row, LogField::WEA));
    Key(out, "Tageszaehler");
    OptText(out, t.Text(row, LogField::Tageszaehler));
    Key(out, "Jahreszaehler");
    OptText(out, t.Text(row, LogField::Jahreszaehler));
    Key(out, "Niederschlag");
    OptNumber(out, t.Number(row, LogField::Niederschlag));
    Key(out, "Windgeschwindigkeit");
    OptNumber(out, t.Number(row, LogField::Windgeschwindigkeit));
    Key(out, "Rotordrehzahl");
    OptNumber(out, t.Number(row, LogField::Rotordrehzahl));
    Key(out, "Gondelposition");
    OptNumber(out, t.Number(row, LogField::Gondelposition));
    Key(out, "Leistung");
    OptNumber(out, t.Number(row, LogField::Leistung));
    Key(out, "StatusWEA");
    OptText(out, t.Text(row, LogField::StatusWEA));
    Key(out, "Ereignis");
    OptText(out, t.Text(row, LogField::Ereignis));
    Key(out, "HiddenEreignis");
    OptInt(out, t.Int(row, LogField::HiddenEreignis));
    Key(out, "HiddenTageszaehler");
    OptInt(out, t.Int(row, LogField::HiddenTageszaehler));
    Key(out, "HiddenJahreszaehler");
    OptInt(out, t.Int(row, LogField::HiddenJahreszaehler));
    Key(out, "Temperatur");
    OptNumber(out, t.Number(row, LogField::Temperatur));
    Key(out, "Luftfeuchte");
    OptNumber(out, t.Number(row, LogField::Luftfeuchte));
    out += '}';
}

// The first member has no leading comma. A caller that has already written members must add one
// itself, as RunMerge does.
void AppendIdentityMembers(QByteArray& out, const ModuleIdentity& id) {
    Key(out, "ModuleName", true);
    AppendString(out, id.ModuleName);
    Key(out, "Location");
    AppendString(out, id.Location);
    Key(out, "FirmwareVersion");
    AppendString(out, id.FirmwareVersion);
    Key(out, "ProgramVersion");
    AppendString(out, id.ProgramVersion);
    Key(out, "ProtocolVersion");
    AppendString(out, id.ProtocolVersion);
    Key(out, "ProtocolLevel");
    out += QByteArray::number(id.ProtocolLevel);
}

}  // namespace JsonOutput
