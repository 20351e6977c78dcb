#pragma once
// Shadow-flicker statistics: for every receptor (IO) the shadow time that the module's year
// counter advanced by over the shown rows.
#include <QDate>
#include <QString>
#include <vector>

#include "core/statistics/StatisticsProgress.h"
#include "core/statistics/StatisticsStage.h"

class StopRequest;
class LogTable;

// One collected shadow event.
struct TEreignis {
    int Position = 0;
    int IO = 0;
    QDate Datum;
    int Uhrzeit = 0;        // seconds of the day
    int Jahreszaehler = 0;  // year counter in seconds, as the row's counter text reads
    int Ereigniscode = 0;
    int Markierung = 0;     // always 0: shadow events are not paired
    int Tageszaehler = -1;  // the module's day counter in seconds; -1 when the row has none

    QString JahreszaehlerText() const;  // the counter text of the row, hours:minutes:seconds
    bool operator==(const TEreignis&) const = default;
};

struct TSchattenwurfSumme {
    qint64 Tatsaechlich = 0;  // seconds
    qint64 MaxMoeglich = 0;   // seconds; nothing feeds it
    bool operator==(const TSchattenwurfSumme&) const = default;
};

// The events of one receptor in the order of the rows, and its figures.
struct ShadowList {
    int IO = 0;
    std::vector<TEreignis> Events;
    TSchattenwurfSumme Total;
    bool operator==(const ShadowList&) const = default;
};

struct ShadowResult {
    QString Period;
    std::vector<ShadowList> Lists;  // ascending by receptor number
    // Shadow events that could not be placed or timed: no IO, date, time or readable counter.
    qint64 Skipped = 0;
    StatisticsStage Stage = StatisticsStage::Period;

    size_t MemoryBytes() const;
    bool operator==(const ShadowResult&) const = default;
};

class ShadowStatistics {
public:
    // The eight shadow event codes.
    static bool IsShadowEvent(int code);

    // Evaluates the rows of `table` at the indexes `rows`, in that order. Stops early when
    // `stop` is requested (between rows and between receptors).
    static ShadowResult Calculate(const LogTable& table, const std::vector<qsizetype>& rows,
                                  const StopRequest& stop,
                                  const StatisticsProgress::Callback& progress = {});
};
