#pragma once
// Event codes 0 to 87 and their texts. The texts live in the main window's translation table
// under "strEreignis_<code>"; this unit turns codes into the stored event text.
#include <QString>
#include <QStringList>

class TranslationTable;

namespace EventCatalogue {
inline constexpr int MaxCode = 87;
// Key of the row marking that the code belongs to, or empty for codes 0, 4, 6, 10, 11, 14, 15
// and codes without entry.
QString MarkingKey(int code);
// The event text of a code in a table's current language, without the two leading blanks;
// empty when the catalogue has no entry.
QString Text(int code, const TranslationTable& mainTexts);
}  // namespace EventCatalogue

// Two blanks and the event text in the table's current language, or two blanks and the code's
// digits when the catalogue has no text for it.
QString FormatEventText(int code, const TranslationTable& mainTexts);

// Counter seconds as hours:minutes:seconds ("00:00:00", "100:00:00", "9999:59:59").
// Outside that range the hours simply take more digits ("12345:06:07") and a negative counter
// gets a leading minus ("-00:00:05").
QString FormatCounter(qint64 seconds);
