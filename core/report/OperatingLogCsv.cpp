#include "core/report/OperatingLogCsv.h"

#include "core/app/AnsiCodec.h"
#include "core/app/TranslationTable.h"
#include "core/module/OperatingEventCatalogue.h"

QByteArray OperatingLogCsv(const QList<TBetriebsprotokoll>& entries, const QStringList& captions,
                           const TranslationTable& catalogue) {
    QByteArray out = AnsiCodec::Encode(captions.join(u';'));
    out += "\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TBetriebsprotokoll& e = entries[i];
        out += AnsiCodec::Encode(QString::number(i + 1) + u';' + e.Datum + u';' + e.Uhrzeit + u';' +
                                 OperatingEventCatalogue::TextOrCode(e.Ereignis, catalogue));
        out += "\r\n";
    }
    return out;
}
