#pragma once
// The texts of the event codes: they live in the shared table texts/LogTexts.tsv under
// "strEreignis_<code>"; these turn a code into the stored event text.
#include <QString>

class TranslationTable;

namespace EventCatalogue {
// The event text of a code in a table's current language, without the two leading blanks;
// empty when the catalogue has no entry.
QString Text(int code, const TranslationTable& logTexts);
}  // namespace EventCatalogue

// Two blanks and the event text in the table's current language, or two blanks and the code's
// digits when the catalogue has no text for it.
QString FormatEventText(int code, const TranslationTable& logTexts);
