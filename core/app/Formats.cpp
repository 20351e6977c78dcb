/*
 * Converts numbers, dates and times between values and the program's fixed text forms.
 * FormatNumber, FormatDate and FormatTime wrap the matching Append functions, so both routes give
 * the same text. The QStringView parsers reduce their input to bytes and hand it to the
 * string_view versions, which do the real work and answer nullopt unless the whole trimmed text is
 * well formed. No state is kept between calls.
 */
#include "core/app/Formats.h"

#include <charconv>
#include <cmath>

namespace Formats {
namespace {

// Converts a short QStringView to Latin-1 bytes; non-Latin-1 characters become 0 so that
// every parser rejects them.
std::string ToLatin1(QStringView text) {
    std::string out;
    out.reserve(text.size());
    for (QChar c : text) out.push_back(c.unicode() < 128 ? char(c.unicode()) : '\0');
    return out;
}

// Strips blanks and tabs only; a carriage return or line feed stays and makes the parsers fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void AppendNumber(QByteArray& out, double value) {
    // The shortest text of a double needs at most 24 characters, so the conversion cannot run out
    // of room and res.ec needs no check.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (char* p = buf; p != res.ptr; ++p) {
        if (*p == '.') *p = ',';
    }
    out.append(buf, res.ptr - buf);
}

QString FormatNumber(double value) {
    QByteArray bytes;
    AppendNumber(bytes, value);
    return QString::fromLatin1(bytes);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    // The limit of 60 keeps the copy below within buf's 64 bytes.
    if (text.empty() || text.size() > 60) return std::nullopt;
    char buf[64];
    size_t n = 0;
    size_t start = 0;
    // std::from_chars refuses a leading plus, so it is skipped here.
    if (text[0] == '+') start = 1;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',')
            c = '.';
        else if (c == '.')
            return std::nullopt;  // the point is not our decimal separator
        else if (!((c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
        buf[n++] = c;
    }
    if (n == 0) return std::nullopt;
    double value = 0;
    auto res = std::from_chars(buf, buf + n, value);
    // Requiring res.ptr at the end rejects leftovers: "1,2,3" becomes 1.2.3, parsing stops after
    // 1.2 and the result is nullopt. "1e999" fails with an out-of-range error.
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(QStringView text) {
    // The temporary string lives until the call returns, so the view stays valid while parsing.
    return ParseNumber(std::string_view(ToLatin1(text)));
}

QString FormatInteger(qint64 value) {
    return QString::number(value);
}

std::optional<qint64> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    qint64 value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<qint64> ParseInteger(QStringView text) {
    return ParseInteger(std::string_view(ToLatin1(text)));
}

std::optional<int> ParseInt32(std::string_view text) {
    auto v = ParseInteger(text);
    // Parsing in 64 bits first lets the range test see the real value: 3000000000 is refused
    // instead of wrapping.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int(*v);
}

std::optional<int> ParseInt32(QStringView text) {
    return ParseInt32(std::string_view(ToLatin1(text)));
}

// Needs v from 0 to 99: 7 gives "07", while 100 would yield a character beyond '9'.
static void AppendTwo(char* p, int v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}

template <typename Out>
static void AppendDateTo(Out& out, const QDate& date) {
    int y = date.year();
    // The fixed buffer has room for years 0 to 9999 only; others go through Qt, whose text may
    // have another length.
    if (y < 0 || y > 9999) {
        const QByteArray text = date.toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        out.append(text.constData(), text.size());
        return;
    }
    char buf[10];
    AppendTwo(buf, date.day());
    buf[2] = '.';
    AppendTwo(buf + 3, date.month());
    buf[5] = '.';
    AppendTwo(buf + 6, y / 100);
    AppendTwo(buf + 8, y % 100);
    out.append(buf, 10);
}

void AppendDate(QByteArray& out, const QDate& date) {
    AppendDateTo(out, date);
}

void AppendDate(std::string& out, const QDate& date) {
    AppendDateTo(out, date);
}

QString FormatDate(const QDate& date) {
    // AppendDate has no validity test, so it is made here and an invalid date gives empty text.
    if (!date.isValid()) return {};
    QByteArray bytes;
    AppendDate(bytes, date);
    return QString::fromLatin1(bytes);
}

std::optional<QDate> ParseDate(std::string_view text) {
    text = Trim(text);
    size_t p1 = text.find('.');
    if (p1 == std::string_view::npos) return std::nullopt;
    size_t p2 = text.find('.', p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    std::string_view d = text.substr(0, p1), m = text.substr(p1 + 1, p2 - p1 - 1),
                     y = text.substr(p2 + 1);
    if (!AllDigits(d) || !AllDigits(m) || !AllDigits(y) || d.size() > 2 || m.size() > 2 ||
        y.size() != 4)
        return std::nullopt;
    int dd = 0, mm = 0, yy = 0;
    // The digit and length checks above mean these conversions cannot fail, so their results are
    // ignored.
    std::from_chars(d.data(), d.data() + d.size(), dd);
    std::from_chars(m.data(), m.data() + m.size(), mm);
    std::from_chars(y.data(), y.data() + y.size(), yy);
    QDate date(yy, mm, dd);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> ParseDate(QStringView text) {
    return ParseDate(std::string_view(ToLatin1(text)));
}

void WriteTime(char* to, int secondsOfDay) {
    // Modulo 100 holds the hours to two digits. 3725 seconds give 1, 2 and 5, written as 01:02:05;
    // no terminator is added.
    AppendTwo(to, (secondsOfDay / 3600) % 100);
    to[2] = ':';
    AppendTwo(to + 3, (secondsOfDay / 60) % 60);
    to[5] = ':';
    AppendTwo(to + 6, secondsOfDay % 60);
}

template <typename Out>
static void AppendTimeTo(Out& out, int secondsOfDay) {
    char buf[8];
    WriteTime(buf, secondsOfDay);
    out.append(buf, 8);
}

void AppendTime(QByteArray& out, int secondsOfDay) {
    AppendTimeTo(out, secondsOfDay);
}

void AppendTime(std::string& out, int secondsOfDay) {
    AppendTimeTo(out, secondsOfDay);
}

QString FormatTime(int secondsOfDay) {
    QByteArray bytes;
    AppendTime(bytes, secondsOfDay);
    return QString::fromLatin1(bytes);
}

std::optional<int> ParseTime(std::string_view text) {
    text = Trim(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (true) {
        size_t colon = text.find(':');
        std::string_view part = text.substr(0, colon);
        // Testing count before the store keeps a fourth part from being written past parts[2].
        if (!AllDigits(part) || part.size() > 2 || count == 3) return std::nullopt;
        std::from_chars(part.data(), part.data() + part.size(), parts[count++]);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (count < 2) return std::nullopt;
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // "7:05" leaves the seconds at 0 and gives 7 * 3600 + 5 * 60 = 25500.
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::optional<int> ParseTime(QStringView text) {
    return ParseTime(std::string_view(ToLatin1(text)));
}

}  // namespace Formats
