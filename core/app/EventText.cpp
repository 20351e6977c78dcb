/*
 * Looks up an event code's text under a key built from its digits (17 becomes strEreignis_17); an
 * empty result turns into the bare number.
 */
#include "core/app/EventText.h"

#include "core/app/TranslationTable.h"

namespace EventCatalogue {

QString Text(int code, const TranslationTable& logTexts) {
    return logTexts.Lookup(QStringLiteral("strEreignis_") + QString::number(code));
}

}  // namespace EventCatalogue

QString FormatEventText(int code, const TranslationTable& logTexts) {
    QString text = EventCatalogue::Text(code, logTexts);
    if (text.isEmpty()) text = QString::number(code);
    return QStringLiteral("  ") + text;
}
