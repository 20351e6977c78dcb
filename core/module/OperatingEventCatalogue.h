#pragma once
// Texts of the operating-log entry codes (610 codes in 1-32, 100-202, 210-249, 300-331,
// 350-352, 400-799). They live in the translation table "OperatingEventCatalogue" under
// "strEreignis_<code>".
#include <QList>
#include <QString>

class TranslationTable;

namespace OperatingEventCatalogue {
// The table holding the texts: TranslationTable(TableName).
inline constexpr const char* TableName = "OperatingEventCatalogue";
// All codes that have a text, ascending.
const QList<int>& Codes();
// The text of a code in the table's current language; empty for a code without entry.
QString Text(int code, const TranslationTable& texts);
// The text for an entry's code as received (the Ereignis text of TBetriebsprotokoll): the
// catalogue text when the digits name a code that has one, otherwise the received text.
QString TextOrCode(const QString& receivedCode, const TranslationTable& texts);
}  // namespace OperatingEventCatalogue
