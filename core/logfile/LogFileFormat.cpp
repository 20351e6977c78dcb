/*
 * Does the small text work of the log file format: picks the file kind by suffix, cuts lines into
 * fields, replaces characters that would clash with the format, and derives the protocol level.
 * The level comes from the version text or, where a caller gets 0 from that, from the field count
 * of a record line. Nothing here keeps state between calls.
 */
#include "core/logfile/LogFileFormat.h"

#include <QFileInfo>
#include <cstring>

#include "core/app/Formats.h"

LogFileKind LogFileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ov4")) return LogFileKind::Ov4;
    if (suffix == QLatin1String("ov3")) return LogFileKind::Ov3;
    if (suffix == QLatin1String("ov2")) return LogFileKind::Ov2;
    return LogFileKind::Unknown;
}

namespace LogFileFormat {

// The fields are views into the line's own bytes and hold only as long as these do. "a;;b" gives
// "a", "" and "b".
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* start = line.data();
    const char* end = start + line.size();
    for (const char* p = start; p != end; ++p) {
        if (*p == ';') {
            fields.emplace_back(start, size_t(p - start));
            start = p + 1;
        }
    }
    fields.emplace_back(start, size_t(end - start));
}

size_t RemoveBlanks(char* data, size_t size) {
    if (size == 0) return 0;  // an empty line may have no buffer at all: memchr needs one
    char* blank = static_cast<char*>(std::memchr(data, ' ', size));
    if (!blank) return size;
    // out never overtakes in, so the bytes can move down within the same buffer; "a b c" becomes
    // "abc" with length 3.
    char* out = blank;
    for (char* in = blank; in != data + size; ++in)
        if (*in != ' ') *out++ = *in;
    return size_t(out - data);
}

namespace {
struct Escape {
    QChar plain;
    const char* escaped;
};
const Escape LocationEscapes[] = {
    {QChar(0xE4), "&ae"}, {QChar(0xC4), "&Ae"}, {QChar(0xF6), "&oe"}, {QChar(0xD6), "&Oe"},
    {QChar(0xFC), "&ue"}, {QChar(0xDC), "&Ue"}, {QChar(0xDF), "&ss"},
};
}  // namespace

QString EscapeLocation(const QString& location) {
    QString text = location;
    for (const auto& e : LocationEscapes) text.replace(e.plain, QLatin1String(e.escaped));
    return text;
}

QString UnescapeLocation(const QString& location) {
    QString text = location;
    if (!text.contains(QLatin1Char('&'))) return text;
    // The replacement is case-sensitive, which keeps "&ae" and "&Ae" apart.
    for (const auto& e : LocationEscapes) text.replace(QLatin1String(e.escaped), e.plain);
    return text;
}

QString EscapeSemicolon(const QString& value) {
    QString text = value;
    return text.replace(QLatin1Char(';'), QLatin1String("&sc"));
}

QString UnescapeSemicolon(const QString& value) {
    QString text = value;
    return text.replace(QLatin1String("&sc"), QLatin1String(";"));
}

int ProtocolLevelFromVersion(const QString& version, bool* failed) {
    *failed = false;
    const QStringList parts = version.split(QLatin1Char('.'));
    // "2.4" goes on to give 4; "2" or "2.4.1" gives 0 without setting *failed.
    if (parts.size() != 2) return 0;
    const auto level = Formats::ParseInt32(QStringView(parts[1]));
    if (!level) {
        *failed = true;
        return 0;
    }
    return *level;
}

int ProtocolLevelFromFieldCount(size_t fieldCount) {
    if (fieldCount == 13) return 1;
    if (fieldCount == 14) return 2;
    if (fieldCount >= 15) return 4;
    return 0;
}

}  // namespace LogFileFormat
