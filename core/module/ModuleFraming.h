#pragma once
// Framing of the module dialogue: field split, checksum, reply test, version comparison.
// The wire carries one byte per character; the byte forms work on those bytes directly (the
// readouts' hot path), the QString forms on texts.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using TStrArray = QStringList;

// "a#b" -> a, b; "a#b#" -> a, b, ""; "" -> ""; "#" -> "", "". The separator may be longer
// than one character.
TStrArray SplitFields(const QString& text, const QString& separator);
// The same on bytes; the views point into `text`.
void SplitFieldViews(QByteArrayView text, char separator, std::vector<QByteArrayView>& fields);

// Decimal sum of the UTF-16 code units ("1#" -> "84", "" -> "0").
QString Checksum(const QString& text);
qint64 ChecksumValue(QByteArrayView bytes);
// text + "$" + Checksum(text)
QString AppendChecksum(const QString& text);
QByteArray AppendChecksumBytes(QByteArrayView text);

// A TCP reply line passes when its last "#" field, without any "~", is "$" and the checksum
// of everything before the line's first "$".
bool CheckReply(const QString& line);
// Byte form; on success `fields` holds the split line (last field as received).
bool CheckReply(QByteArrayView line, std::vector<QByteArrayView>& fields);

enum class VersionOrder { Greater, Less, Equal, Undecided };
// Dotted four-part versions: Greater ">", Less "<", Equal "=" (same text), Undecided "0" (not
// four parts, or equal numbers written differently). nullopt when a part of a four-part
// version is not a decimal number.
std::optional<VersionOrder> CompareVersions(const QString& a, const QString& b);
// ">", "<", "=" or "0"
QString VersionOrderText(VersionOrder order);

// Two-digit year, month and day run together (4 June 2020 -> "200604").
QByteArray Yymmdd(const QDate& date);
// The serial command frame: payload, "CS", checksum, LF, CR (bytes in the ANSI code page).
QByteArray SerialCommandFrame(const QString& payload);
