/*
 * Derives the visible counter texts from the hidden seconds at each call; a Null counter stays
 * Null instead of becoming "00:00:00".
 */
#include "core/log/LogRecord.h"

#include "core/log/EventCatalogue.h"

std::optional<QString> LogRecord::Tageszaehler() const {
    if (!HiddenTageszaehler) return std::nullopt;
    return FormatCounter(*HiddenTageszaehler);
}

std::optional<QString> LogRecord::Jahreszaehler() const {
    if (!HiddenJahreszaehler) return std::nullopt;
    return FormatCounter(*HiddenJahreszaehler);
}
