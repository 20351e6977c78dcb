#pragma once
// Dates "yymmdd" (years 2000 to 2099) and times "hhmmss" of exactly six digits, as the module's
// records and the test-data files write them. Anything else, and a day or time that does not
// exist, gives nothing.
#include <QByteArrayView>
#include <QDate>
#include <optional>
#include <string_view>

namespace SixDigitFields {

inline bool IsSixDigits(std::string_view text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The two digits of part 0, 1 or 2.
inline int Part(std::string_view text, int part) {
    return (text[size_t(2 * part)] - '0') * 10 + (text[size_t(2 * part + 1)] - '0');
}

inline std::optional<QDate> Date(std::string_view text) {
    if (!IsSixDigits(text)) return std::nullopt;
    const QDate date(2000 + Part(text, 0), Part(text, 1), Part(text, 2));
    if (!date.isValid()) return std::nullopt;
    return date;
}

inline std::optional<QDate> DateOf(QByteArrayView text) {
    return Date(std::string_view(text.data(), size_t(text.size())));
}

// Seconds of the day.
inline std::optional<int> Time(std::string_view text) {
    if (!IsSixDigits(text)) return std::nullopt;
    const int h = Part(text, 0), m = Part(text, 1), s = Part(text, 2);
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return h * 3600 + m * 60 + s;
}

}  // namespace SixDigitFields
