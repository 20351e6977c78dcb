#include "core/module/AddressList.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

#include "core/app/Formats.h"
#include "core/app/XmlBounds.h"
#include "core/files/ReadableFile.h"
#include "core/files/SafeFile.h"

namespace {

// The five entities; tab, CR and LF as character references so they survive attribute
// normalisation; other control characters cannot appear in XML 1.0 and are left out.
void AppendEscaped(QByteArray& out, const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                escaped += QLatin1String("&amp;");
                break;
            case '<':
                escaped += QLatin1String("&lt;");
                break;
            case '>':
                escaped += QLatin1String("&gt;");
                break;
            case '"':
                escaped += QLatin1String("&quot;");
                break;
            case '\'':
                escaped += QLatin1String("&apos;");
                break;
            case '\t':
                escaped += QLatin1String("&#9;");
                break;
            case '\n':
                escaped += QLatin1String("&#10;");
                break;
            case '\r':
                escaped += QLatin1String("&#13;");
                break;
            default:
                if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                    escaped += c;
        }
    }
    out += escaped.toUtf8();
}

qint64 PortKey(const QString& port) {
    const auto value = Formats::ParseInt32(QStringView(port));
    return value ? qint64(*value) : std::numeric_limits<qint64>::min();
}

}  // namespace

// Read as a stream: a list of any length needs memory for its entries only, never for a
// document tree of it. The same bounds as for every outside XML are checked first. The entries
// are the first "Adresse" element below the root (in document order) and every element beside
// it after it, as the address-list path search of the XML wrapper finds them.
bool AddressList::Parse(const QByteArray& bytes, QList<TIPAdressen>& entries, QString* error) {
    if (const QString refused = XmlBounds::Check(bytes); !refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    QXmlStreamReader xml(bytes);
    QList<TIPAdressen> read;
    int depth = 0;
    int level = 0;      // depth of the first "Adresse" once it has come
    bool done = false;  // its parent has ended
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            done = done || (level > 0 && depth < level - 1);
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        ++depth;
        if (done) continue;
        if (level == 0 && depth >= 2 && xml.name() == QLatin1String("Adresse")) level = depth;
        if (level == 0 || depth != level) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        read.append({attributes.value(QLatin1String("IP")).toString(),
                     attributes.value(QLatin1String("Port")).toString(),
                     attributes.value(QLatin1String("Beschreibung")).toString()});
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (%2:%3)")
                         .arg(xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber());
        return false;
    }
    entries.append(std::move(read));
    return true;
}

bool AddressList::Read(const QString& path, QList<TIPAdressen>& entries, QString* error) {
    QByteArray bytes;
    if (!ReadFileWithin(path, XmlBounds::MaxBytes, bytes, error)) return false;
    return Parse(bytes, entries, error);
}

QByteArray AddressList::Bytes(const QList<TIPAdressen>& entries) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Adressliste>\r\n";
    for (const TIPAdressen& e : entries) {
        out += "  <Adresse IP=\"";
        AppendEscaped(out, e.IP);
        out += "\" Port=\"";
        AppendEscaped(out, e.Port);
        out += "\" Beschreibung=\"";
        AppendEscaped(out, e.Beschreibung);
        out += "\"></Adresse>\r\n";
    }
    out += "</Adressliste>\r\n";
    return out;
}

bool AddressList::Write(const QString& path, const QList<TIPAdressen>& entries) {
    return WriteFileSafely(path, Bytes(entries), nullptr);
}

bool AddressList::CreateIfMissing(const QString& path) {
    if (QFile::exists(path)) return true;
    return Write(path, {});
}

void AddressList::Sort(QList<TIPAdressen>& entries, SortMode mode) {
    switch (mode) {
        case SortMode::None:
            return;
        case SortMode::IP:
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                return QString::compare(a.IP, b.IP, Qt::CaseSensitive) < 0;
            });
            return;
        case SortMode::Port:
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                return PortKey(a.Port) < PortKey(b.Port);
            });
            return;
        case SortMode::Beschreibung:
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                return QString::compare(a.Beschreibung, b.Beschreibung, Qt::CaseSensitive) < 0;
            });
            return;
    }
}
