#pragma once
// The program's own number, date and time formats: decimal comma, no thousands separator,
// "dd.mm.yyyy" and "hh:mm:ss", whatever the system locale says. Nothing else in the code base
// formats or parses numbers, dates or times through locale-dependent functions.
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace Formats {

// Shortest text that reads back to the same double, with a decimal comma ("1,2", "12", "-3,45").
QString FormatNumber(double value);
// Appends the same text as FormatNumber as Latin-1 bytes (hot paths: file and CSV writers).
void AppendNumber(QByteArray& out, double value);
// Decimal comma number; optional sign and exponent; surrounding blanks allowed. No point, no NaN.
std::optional<double> ParseNumber(QStringView text);
std::optional<double> ParseNumber(std::string_view text);

QString FormatInteger(qint64 value);
std::optional<qint64> ParseInteger(QStringView text);
std::optional<qint64> ParseInteger(std::string_view text);
// Like ParseInteger but only values that fit a 32-bit signed integer.
std::optional<int> ParseInt32(std::string_view text);
std::optional<int> ParseInt32(QStringView text);

QString FormatDate(const QDate& date);  // dd.mm.yyyy
void AppendDate(QByteArray& out, const QDate& date);
void AppendDate(std::string& out, const QDate& date);
// d.m.yyyy with one or two digits for day and month and four for the year.
std::optional<QDate> ParseDate(QStringView text);
std::optional<QDate> ParseDate(std::string_view text);

// Seconds of the day to hh:mm:ss.
QString FormatTime(int secondsOfDay);
void AppendTime(QByteArray& out, int secondsOfDay);
void AppendTime(std::string& out, int secondsOfDay);
// Writes the 8 characters of hh:mm:ss to `to`.
void WriteTime(char* to, int secondsOfDay);
// h:m:s (or h:m) with one or two digits each; gives the seconds of the day.
std::optional<int> ParseTime(QStringView text);
std::optional<int> ParseTime(std::string_view text);

}  // namespace Formats
