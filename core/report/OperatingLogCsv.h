#pragma once
// The operating log as CSV, as the command line's "oplog --csv" and the operating-log window
// write it: a line of the four column captions, then one line per entry "n;Datum;Uhrzeit;Ereignis"
// (n from 1, the event's text from the catalogue or its code), Windows-1252, CR LF.
#include <QByteArray>
#include <QList>
#include <QStringList>

#include "core/module/OperatingLogReadout.h"

class TranslationTable;

// captions: the four column captions; catalogue: the operating events' texts in the language.
QByteArray OperatingLogCsv(const QList<TBetriebsprotokoll>& entries, const QStringList& captions,
                           const TranslationTable& catalogue);
