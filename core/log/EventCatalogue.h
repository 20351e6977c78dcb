#pragma once
// Event codes 0 to 87: their row markings and the counter format. The texts of the codes live in
// the LogTexts table (core/app/EventText.h), not here: the log model links no
// texts.
#include <QString>
#include <QStringList>

namespace EventCatalogue {
inline constexpr int MaxCode = 87;
// Key of the row marking that the code belongs to, or empty for codes 0, 4, 6, 10, 11, 14, 15
// and codes without entry.
QString MarkingKey(int code);
}  // namespace EventCatalogue

// Counter seconds as hours:minutes:seconds ("00:00:00", "100:00:00", "9999:59:59").
// Outside that range the hours simply take more digits ("12345:06:07") and a negative counter
// gets a leading minus ("-00:00:05").
QString FormatCounter(qint64 seconds);
