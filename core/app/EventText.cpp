#include "core/app/EventText.h"

#include "core/app/TranslationTable.h"

namespace EventCatalogue {

QString Text(int code, const TranslationTable& mainTexts) {
    return mainTexts.Lookup(QStringLiteral("strEreignis_") + QString::number(code));
}

}  // namespace EventCatalogue

QString FormatEventText(int code, const TranslationTable& mainTexts) {
    QString text = EventCatalogue::Text(code, mainTexts);
    if (text.isEmpty()) text = QString::number(code);
    return QStringLiteral("  ") + text;
}
