#pragma once
// Windows-1252, the 8-bit code page of the program's text files (log files, CSV, test data,
// Config.ini). Characters that the code page lacks are written as "?".
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace AnsiCodec {
QString Decode(QByteArrayView bytes);
QChar DecodeByte(unsigned char byte);
QByteArray Encode(QStringView text);
void AppendEncoded(QByteArray& out, QStringView text);
}  // namespace AnsiCodec
