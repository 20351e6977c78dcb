/*
 * Maps event codes to marking keys and formats counter seconds as text. The codes fall into four
 * ranges: a table for 0 to 39, two blocks that share one key each, and a short table for the last
 * four. The functions keep no state.
 */
#include "core/log/EventCatalogue.h"

namespace EventCatalogue {

QString MarkingKey(int code) {
    // The position in the table is the code, so codes without a key need their empty string;
    // removing one would shift all later keys.
    static const char* const keys[] = {
        "",  // 0
        "TheoretischerSchattenwurf",
        "Schattenwurf",
        "StopWEA",
        "",
        "StartWEA",
        "",
        "SchattenwurfEnde",
        "StopWeaSchalloption",
        "StopWeaSonderabschaltung",
        "",  // 10
        "",
        "StopWeaSchallschutz",
        "StartWeaSchallschutz",
        "",
        "",
        "StopWeaFledermausschutz",
        "StartWeaFledermausschutz",
        "StopWeaLastmanagement",
        "StartWeaLastmanagement",
        "StopWeaAbschaltkalender",  // 20
        "StartWeaAbschaltkalender",
        "TheoretischerSchattenwurfEnde",
        "TheoretischerSchattenwurfKeineSonne",
        "TheoretischerSchattenwurfWeaGestoppt",
        "TheoretischerSchattenwurfKeineSonneWeaGestoppt",
        "Zul\u00e4ssigeTagesbelastungErreicht",
        "Zul\u00e4ssigeJahresbelastungErreicht",
        "StopWeaSchattenwurf",
        "StopWEAShattenwurfWenigLeistung",
        "SchattenwurfEndeSonnenuntergang",  // 30
        "Sonnenaufgang",
        "Sonnenuntergang",
        "BeginnFledermaus\u00fcberwachungsphase",
        "EndeFledermaus\u00fcberwachungsphase",
        "StartWeaSchattenwurf",
        "StopWeaSektorabschaltung",
        "StartWeaSektorabschaltung",
        "BeginnAbschaltphaseKalender",
        "EndeAbschaltphaseKalender",
    };
    // Guards the table accesses below. A higher MaxCode needs more entries in tail as well.
    if (code < 0 || code > MaxCode) return {};
    // Some keys contain umlauts, hence fromUtf8.
    if (code <= 39) return QString::fromUtf8(keys[code]);
    // Codes 40 to 61 share this key, and 62 to 83 the next.
    if (code <= 61) return QStringLiteral("BeginnZeitscheibe");
    if (code <= 83) return QStringLiteral("EndeZeitscheibe");
    static const char* const tail[] = {"BeginnVogel\u00fcberwachungsphase",
                                       "EndeVogel\u00fcberwachungsphase", "StopWEAVogelschutz",
                                       "StartWEAVogelschutz"};
    // 84 maps to index 0 and 87 to 3.
    return QString::fromUtf8(tail[code - 84]);
}

}  // namespace EventCatalogue

QString FormatCounter(qint64 seconds) {
    QString sign;
    quint64 value = quint64(seconds);
    if (seconds < 0) {
        sign = QStringLiteral("-");
        // Negated as unsigned, because the smallest qint64 has no positive counterpart and
        // negating it as signed would overflow.
        value = quint64(0) - quint64(seconds);
    }
    // 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
    quint64 h = value / 3600, m = (value / 60) % 60, s = value % 60;
    return sign + QStringLiteral("%1:%2:%3")
                      .arg(h, 2, 10, QLatin1Char('0'))
                      .arg(m, 2, 10, QLatin1Char('0'))
                      .arg(s, 2, 10, QLatin1Char('0'));
}
