#pragma once
// Turns a received log record into a LogRecord: the TCP record of L "#" fields and the
// serial record line of letter-coded fields (TDatenRec). A field that cannot be read makes
// the whole row an error row ("Fehler im Protokoll", code 0).
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "core/log/LogRecord.h"

class TranslationTable;

// The event-text rule: two blanks and the text of "strEreignis_" + the code as received, or
// two blanks and the received text when the table has none. Cached per received text.
class EventTextCache {
public:
    explicit EventTextCache(const TranslationTable& logTexts);
    const QString& Text(QByteArrayView received);
    const QString& ErrorText() const { return errorText_; }
    // The turbine state as a shared text (a log holds few distinct states).
    const QString& StatusText(QByteArrayView received);

private:
    const TranslationTable& texts_;
    QHash<QByteArray, QString> cache_;
    QString byCode_[1000];  // codes written without leading zeros, filled on first use
    std::vector<std::pair<QByteArray, QString>> statusCache_;  // the most recent states
    QString statusScratch_;
    QString errorText_;
};

// Date text "dd.mm.20yy" from yymmdd and time text "hh:mm:ss" from hhmmss, character by
// character (shorter fields give shorter texts, which then fail to read).
QByteArray DateTextFromYymmdd(QByteArrayView field);
QByteArray TimeTextFromHhmmss(QByteArrayView field);

// Sets every field but Position to the error row's values.
void MakeErrorRow(LogRecord& record, const EventTextCache& texts);

// One TCP record: `fields` points at its L fields (r = 1..L). Returns false (and leaves an
// error row) when a field cannot be read.
bool ConvertTcpRecord(const QByteArrayView* fields, int recordLength, int level,
                      EventTextCache& texts, LogRecord& record);
// "n: " and fields 1..13, then 14 from level 2, 15 from level 4, joined by "#".
QString RawTcpRecordLine(int number, const QByteArrayView* fields, int recordLength, int level);

// The eleven digit texts of a serial record line; date and time already rebuilt.
struct TDatenRec {
    QByteArray Datum, Uhrzeit, IO, WEA, Tageszaehler, Jahreszaehler, Niederschlag,
        Windgeschwindigkeit, Leistung, StatusWEA, Ereignis;
    bool Checked = true;  // false: the check mark was "0", every field is empty
};
TDatenRec ParseSerialRecordLine(QByteArrayView line);
bool ConvertSerialRecord(const TDatenRec& fields, EventTextCache& texts, LogRecord& record);
