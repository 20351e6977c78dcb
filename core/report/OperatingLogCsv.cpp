/*
 * Builds the whole file in memory first and then hands the finished bytes to the safe write, so
 * the target is not involved until every line exists. Captions and event texts come from two
 * separate translation tables, both loaded once per call for the requested language.
 */
#include "core/report/OperatingLogCsv.h"

#include "core/app/AnsiCodec.h"
#include "core/app/TranslationTable.h"
#include "core/files/SafeFile.h"
#include "core/module/OperatingEventCatalogue.h"
#include "core/report/ReportVariables.h"

namespace OperatingLogCsv {

QByteArray Bytes(const QList<TBetriebsprotokoll>& entries, const QString& language) {
    const TranslationTable texts = ReportTexts("OperatingLogTexts", language);
    const TranslationTable catalogue = ReportTexts(OperatingEventCatalogue::TableName, language);
    QString captions;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) captions += u';';
        captions += texts.Lookup(QStringLiteral("strSpalte_") + QString::number(i));
    }
    QByteArray out = AnsiCodec::Encode(captions);
    out += "\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TBetriebsprotokoll& e = entries[i];
        // The number is the entry's position in the list, not a stored value, so entries[0] gives
        // a line starting "1;".
        AnsiCodec::AppendEncoded(out,
                                 QString::number(i + 1) + u';' + e.Datum + u';' + e.Uhrzeit + u';' +
                                     OperatingEventCatalogue::TextOrCode(e.Ereignis, catalogue));
        out += "\r\n";
    }
    return out;
}

bool Write(const QString& path, const QList<TBetriebsprotokoll>& entries, const QString& language,
           QString* error) {
    return WriteFileSafely(path, Bytes(entries, language), error);
}

}  // namespace OperatingLogCsv
