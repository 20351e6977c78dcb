/*
 * Picks a help language; an explicit request is returned as it is, without a check.
 */
#include "core/help/HelpLanguage.h"

QString HelpLanguage(const QString& asked, const QString& fallback) {
    if (!asked.isEmpty()) return asked;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString locale = qEnvironmentVariable(name);
        if (locale.isEmpty()) continue;
        if (locale.startsWith(QLatin1String("de"))) return QStringLiteral("de");
        if (locale.startsWith(QLatin1String("en"))) return QStringLiteral("uk");
        if (locale.startsWith(QLatin1String("da"))) return QStringLiteral("dk");
        // The first variable set decides: LC_ALL=fr_FR gives the fallback even when LANG is de_DE.
        return fallback;
    }
    return fallback;
}
