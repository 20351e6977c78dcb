/*
 * A link failure becomes a sentence for the user in two steps: the enum value picks a text key
 * from a table, and the translated text gets address, port and time-out filled in. A separate
 * switch sorts the failures by whether they came before or after a connection.
 */
#include "core/module/LinkFailureReason.h"

#include <iterator>

#include "core/app/TranslationTable.h"

QString LinkFailureReason(const TranslationTable& texts, LinkFailure failure, const QString& ip,
                          const QString& port, int timeoutSeconds) {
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
    // The enum value is the index into the table, so a failure inserted before Closed without a
    // key stops the build. Two keys in the wrong order would still compile and give the wrong
    // reason.
    static_assert(std::size(keys) == size_t(LinkFailure::Closed) + 1);
    const char* key = keys[size_t(failure)];
    if (!key) return {};
    QString text = texts.Lookup(QString::fromLatin1(key));
    // Every text names only the values it needs; the others are left as they are.
    text.replace(QStringLiteral("%1"), ip.trimmed());
    text.replace(QStringLiteral("%2"), port.trimmed());
    text.replace(QStringLiteral("%3"), QString::number(timeoutSeconds));
    return text;
}

bool NeverConnected(LinkFailure failure) {
    switch (failure) {
        case LinkFailure::NoAddress:
        case LinkFailure::BadAddress:
        case LinkFailure::BadPort:
        case LinkFailure::Refused:
        case LinkFailure::Unreachable:
        case LinkFailure::ConnectTimeout:
            return true;
        // With None there is no failure, and the other three need an established connection first.
        case LinkFailure::None:
        case LinkFailure::NoAnswer:
        case LinkFailure::BadReplies:
        case LinkFailure::Closed:
            break;
    }
    return false;
}
