#include "core/module/IpAddressCheck.h"

#include "core/app/Formats.h"
#include "core/module/ModuleFraming.h"

IpAddressCheck IpAddressCheck::Of(const QString& text) {
    const TStrArray parts = SplitFields(text, QStringLiteral("."));
    QStringList padded;
    for (int i = 0; i < 4; ++i) {
        // A missing part counts like one that is no number, so 10.0.7 gives NotANumber.
        const auto value =
            i < parts.size() ? Formats::ParseInt32(QStringView(parts[i])) : std::nullopt;
        if (!value) return {Status::NotANumber, {}};
        if (*value < 0 || *value > 255) return {Status::OutOfRange, {}};
        padded.append(QStringLiteral("%1").arg(*value, 3, 10, QLatin1Char('0')));
    }
    return {Status::Valid, padded.join(QLatin1Char('.'))};
}
