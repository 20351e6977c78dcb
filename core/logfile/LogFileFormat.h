#pragma once
// Pieces of the log file format shared by the reader, the writer and the merge.
#include <QString>
#include <string_view>
#include <vector>

enum class LogFileKind { Ov4, Ov3, Ov2, Unknown };
// By the extension, compared without case.
LogFileKind LogFileKindOf(const QString& path);

namespace LogFileFormat {
inline constexpr int RecordFieldCount = 15;
inline constexpr int IdentityFieldCount = 5;

// Cuts a line at every ";" (an empty line gives one empty field).
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);
// Removes every blank in place; returns the new length.
size_t RemoveBlanks(char* data, size_t size);

// Location umlauts <-> "&ae", "&Ae", "&oe", "&Oe", "&ue", "&Ue", "&ss" (in that order).
QString EscapeLocation(const QString& location);
QString UnescapeLocation(const QString& location);
// An identity value that holds ";" is stored with "&sc" in its place so that it stays one field.
QString EscapeSemicolon(const QString& value);
QString UnescapeSemicolon(const QString& value);

// Level from a protocol version "x.y": y when the text has exactly two parts. *failed is set when
// it has two parts but y is no integer. Returns 0 when the version does not decide.
int ProtocolLevelFromVersion(const QString& version, bool* failed);
// Level from a record line's field count: 13 -> 1, 14 -> 2, 15 or more -> 4, else 0.
int ProtocolLevelFromFieldCount(size_t fieldCount);
}  // namespace LogFileFormat
