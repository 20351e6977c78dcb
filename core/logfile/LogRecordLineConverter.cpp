#include "core/logfile/LogRecordLineConverter.h"

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"

namespace {

std::string_view Field(const std::vector<std::string_view>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
}

// Empty gives Null; otherwise the value must convert.
template <typename T, typename Parse>
bool Take(std::string_view text, std::optional<T>& out, Parse parse) {
    if (text.empty()) {
        out.reset();
        return true;
    }
    auto value = parse(text);
    if (!value) return false;
    out = T(*value);
    return true;
}

// The common forms ("-12", "12,75": at most 15 digits) directly: the digits make an exact
// integer and one division by an exact power of ten rounds correctly, so the value is the same
// as the full parser's. Anything else goes to the full parser.
std::optional<double> ParseNumberFast(std::string_view t) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) i = 1;
    int64_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (fraction >= 0) ++fraction;
        } else if (c == ',' && fraction < 0) {
            fraction = 0;
        } else {
            return Formats::ParseNumber(t);
        }
    }
    if (digits == 0 || digits > 15 || fraction == 0) return Formats::ParseNumber(t);
    const double value = double(mantissa) / Powers[fraction < 0 ? 0 : fraction];
    return negative ? -value : value;
}

std::optional<int> ParseIntFast(std::string_view t) {
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() == i || t.size() - i > 9) return Formats::ParseInt32(t);
    int value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9') return Formats::ParseInt32(t);
        value = value * 10 + (c - '0');
    }
    return t[0] == '-' ? -value : value;
}

bool TakeNumber(std::string_view text, std::optional<double>& out) {
    return Take(text, out, ParseNumberFast);
}

bool TakeInt(std::string_view text, std::optional<int>& out) {
    return Take(text, out, ParseIntFast);
}

// A counter in minutes (.ov2) or seconds.
bool TakeCounter(std::string_view text, bool minutes, std::optional<int>& out) {
    if (!TakeInt(text, out)) return false;
    if (out && minutes) {
        const qint64 seconds = qint64(*out) * 60;
        if (seconds > INT32_MAX || seconds < INT32_MIN) return false;
        out = int(seconds);
    }
    return true;
}

int ShortCodeIndex(std::string_view code) {
    if (code.empty() || code.size() > 3) return -1;
    int value = 0;
    for (char c : code) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    static constexpr int offset[] = {0, 0, 10, 110};
    return offset[code.size()] + value;
}

}  // namespace

LogRecordLineConverter::LogRecordLineConverter(const TranslationTable& mainTexts, LogFileKind kind)
    : mainTexts_(mainTexts), kind_(kind) {
    errorText_ = QStringLiteral("  ") + mainTexts_.Lookup(QStringLiteral("strEreignis_0"));
}

const QString& LogRecordLineConverter::EventText(std::string_view code) {
    auto make = [this](std::string_view c) {
        const QString written = AnsiCodec::Decode(QByteArrayView(c.data(), qsizetype(c.size())));
        const QString text = mainTexts_.Lookup(QStringLiteral("strEreignis_") + written);
        return QStringLiteral("  ") + (text.isEmpty() ? written : text);
    };
    const int index = ShortCodeIndex(code);
    if (index >= 0) {
        if (!shortCodeKnown_[size_t(index)]) {
            shortCodeTexts_[size_t(index)] = make(code);
            shortCodeKnown_[size_t(index)] = true;
        }
        return shortCodeTexts_[size_t(index)];
    }
    auto it = otherCodeTexts_.find(code);
    if (it == otherCodeTexts_.end()) {
        if (otherCodeTexts_.size() > 4096) otherCodeTexts_.clear();  // bounded for odd files
        it = otherCodeTexts_.emplace(std::string(code), make(code)).first;
    }
    return it->second;
}

const QString& LogRecordLineConverter::StatusText(std::string_view status) {
    auto it = statusTexts_.find(status);
    if (it == statusTexts_.end()) {
        if (statusTexts_.size() > 4096) statusTexts_.clear();
        it =
            statusTexts_
                .emplace(std::string(status),
                         AnsiCodec::Decode(QByteArrayView(status.data(), qsizetype(status.size()))))
                .first;
    }
    return it->second;
}

bool LogRecordLineConverter::Convert(const std::vector<std::string_view>& fields, int protocolLevel,
                                     int position, LogRecord& r) {
    using LogFileFormat::RecordFieldCount;
    // Surplus fields are ";" that the turbine state held: fields 9 .. 9+extra form the state.
    const size_t extra =
        fields.size() > size_t(RecordFieldCount) ? fields.size() - RecordFieldCount : 0;
    auto at = [&](size_t index) { return Field(fields, index < 10 ? index : index + extra); };

    const bool ov2 = kind_ == LogFileKind::Ov2;
    r = LogRecord();
    r.Position = position;
    const std::string_view code = at(0);
    r.Ereignis = EventText(code);
    bool ok = true;
    if (code.empty())
        r.HiddenEreignis = 0;
    else
        ok &= TakeInt(code, r.HiddenEreignis);
    ok &= TakeCounter(at(1), ov2, r.HiddenTageszaehler);
    ok &= Take(at(2), r.Uhrzeit, [](std::string_view t) { return Formats::ParseTime(t); });
    ok &= Take(at(3), r.Datum, [](std::string_view t) { return Formats::ParseDate(t); });
    ok &= TakeInt(at(4), r.WEA);
    ok &= TakeInt(at(5), r.IO);
    ok &= TakeNumber(at(6), r.Niederschlag);
    ok &= TakeNumber(at(7), r.Windgeschwindigkeit);
    ok &= TakeNumber(at(8), r.Leistung);
    if (extra == 0) {
        if (!at(9).empty()) r.StatusWEA = StatusText(at(9));
    } else {
        joined_.clear();
        for (size_t i = 9; i <= 9 + extra; ++i) {
            if (i > 9) joined_ += ';';
            joined_.append(fields[i]);
        }
        r.StatusWEA = StatusText(joined_);
    }
    ok &= TakeCounter(at(10), ov2, r.HiddenJahreszaehler);
    if (!ov2) {
        ok &= TakeNumber(at(11), r.Gondelposition);
        ok &= TakeNumber(at(12), r.Rotordrehzahl);
        if (protocolLevel > 1) ok &= TakeNumber(at(13), r.Temperatur);
        if (protocolLevel > 3) ok &= TakeNumber(at(14), r.Luftfeuchte);
    }
    if (!ok) MakeErrorRecord(position, r);
    return ok;
}

void LogRecordLineConverter::MakeErrorRecord(int position, LogRecord& r) const {
    r = LogRecord();
    r.Position = position;
    r.Ereignis = errorText_;
    r.HiddenEreignis = 0;
}
