#include "gui/module/LinkFailureText.h"

#include <iterator>

#include "core/app/AppSettings.h"
#include "core/app/TranslationTable.h"

QString LinkFailureText(const TranslationTable& texts, LinkFailure failure,
                        const AppSettings& settings) {
    // In the order of LinkFailure.
    static const char* const keys[] = {
        nullptr,
        "strGrund_NoAddress",
        "strGrund_BadAddress",
        "strGrund_BadPort",
        "strGrund_Refused",
        "strGrund_Unreachable",
        "strGrund_ConnectTimeout",
        "strGrund_NoAnswer",
        "strGrund_BadReplies",
        "strGrund_Closed",
    };
    static_assert(std::size(keys) == size_t(LinkFailure::Closed) + 1);
    const char* key = keys[size_t(failure)];
    if (!key) return {};
    QString text = texts.Lookup(QString::fromLatin1(key));
    // Every text names only the values it needs; the others are left as they are.
    text.replace(QStringLiteral("%1"), settings.IP.trimmed());
    text.replace(QStringLiteral("%2"), settings.Port.trimmed());
    text.replace(QStringLiteral("%3"), QString::number(settings.TimeOutTCP));
    return text;
}
