/*
 * Passes the connection settings to LinkFailureReason(), so that callers need not pick address,
 * port and time-out themselves.
 */
#include "gui/module/LinkFailureText.h"

#include "core/app/AppSettings.h"
#include "core/module/LinkFailureReason.h"

QString LinkFailureText(const TranslationTable& texts, LinkFailure failure,
                        const AppSettings& settings) {
    return LinkFailureReason(texts, failure, settings.IP, settings.Port, settings.TimeOutTCP);
}
