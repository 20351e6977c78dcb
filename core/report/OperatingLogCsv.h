#pragma once
// The operating log as CSV, as the operating-log window and the command line's "oplog --csv"
// write it: a line of the list's four column captions, then one line per entry
// "n;Datum;Uhrzeit;Ereignis" (n from 1, the event's text from the catalogue or its code),
// Windows-1252, CR LF, no quoting.
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/module/OperatingLogReadout.h"

namespace OperatingLogCsv {
// The file's bytes, with captions and event texts in `language` ("de", "uk", "dk").
QByteArray Bytes(const QList<TBetriebsprotokoll>& entries, const QString& language);
// Writes the file through the checked safe-write path; false when it cannot be written (an
// existing file is then left as it was), *error (when given) says why.
bool Write(const QString& path, const QList<TBetriebsprotokoll>& entries, const QString& language,
           QString* error = nullptr);
}  // namespace OperatingLogCsv
