#pragma once
// The language of a help text: the one asked for, else the locale's (the first of LC_ALL,
// LC_MESSAGES, LANG that is set: de -> "de", en -> "uk", da -> "dk"), else `fallback`.
#include <QString>

QString HelpLanguage(const QString& asked, const QString& fallback = QStringLiteral("de"));
