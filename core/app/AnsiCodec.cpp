/*
 * Converts between UTF-16 text and Windows-1252 bytes, one code unit to one byte in both
 * directions. The table High serves both ways: as an index when decoding and as a search list when
 * encoding.
 */
#include "core/app/AnsiCodec.h"

#include <array>

namespace {

// Code points of bytes 0x80 to 0x9F; the five undefined bytes map to themselves.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeChar(char16_t c) {
    // Code points 0x80 to 0x9F are left out here and must be found in the table: the euro sign
    // 0x20AC is entry 0 and gives byte 0x80, while U+0080 is not listed and gives "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (High[i] == c) return char(0x80 + i);
    return '?';
}

}  // namespace

namespace AnsiCodec {

QChar DecodeByte(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return QChar(High[b - 0x80]);
    return QChar(b);
}

QString Decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) p[i] = DecodeByte((unsigned char)bytes[i]);
    return out;
}

void AppendEncoded(QByteArray& out, QStringView text) {
    qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) p[i] = EncodeChar(text[i].unicode());
}

QByteArray Encode(QStringView text) {
    QByteArray out;
    AppendEncoded(out, text);
    return out;
}

}  // namespace AnsiCodec
