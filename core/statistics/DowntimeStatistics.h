#pragma once
// Downtime statistics: for every turbine (WEA) how long it stood still over the shown rows, in
// all and by the cause of the stop, from pairs of stop and start events.
#include <QDate>
#include <QString>
#include <vector>

#include "core/statistics/StatisticsProgress.h"
#include "core/statistics/StatisticsStage.h"

class StopRequest;
class LogTable;

// One collected or assumed downtime event.
struct TStandzeitEreignis {
    enum Mark : int { Collected = 0, Paired = 1, Assumed = 2, Unpaired = 3 };

    int Position = 0;  // 0 for an assumed event
    int WEA = 0;
    QDate Datum;
    int Uhrzeit = 0;       // seconds of the day; 0 for an assumed event
    int Ereigniscode = 0;  // -1 to -9 for an assumed event
    int Markierung = Collected;
    bool operator==(const TStandzeitEreignis&) const = default;
};

// Durations in whole seconds.
struct TStandzeitSumme {
    qint64 Gesamt = 0;
    qint64 Schattenwurf = 0;
    qint64 Fledermausschutz = 0;
    qint64 Abschaltkalender = 0;
    qint64 Lastmanagement = 0;
    qint64 Schallschutz = 0;
    qint64 Sektorabschaltung = 0;
    qint64 Vogelschutz = 0;
    int Unsicher = 0;  // unpaired and assumed events
    bool operator==(const TStandzeitSumme&) const = default;
};

// The events of one turbine (assumed ones first, then in the order of the rows) and its figures.
struct DowntimeList {
    int WEA = 0;
    std::vector<TStandzeitEreignis> Events;
    TStandzeitSumme Total;
    bool operator==(const DowntimeList&) const = default;
};

struct DowntimeResult {
    QString Period;
    std::vector<DowntimeList> Lists;  // ascending by turbine number
    // Downtime events that could not be placed or timed: no WEA, date or time.
    qint64 Skipped = 0;
    StatisticsStage Stage = StatisticsStage::Period;

    size_t MemoryBytes() const;
    bool operator==(const DowntimeResult&) const = default;
};

class DowntimeStatistics {
public:
    // The 21 downtime event codes.
    static bool IsDowntimeEvent(int code);

    // Evaluates the rows of `table` at the indexes `rows`, in that order (the pairing relies on
    // it being oldest first). Stops early when `stop` is requested (between rows and between
    // walked events).
    static DowntimeResult Calculate(const LogTable& table, const std::vector<qsizetype>& rows,
                                    const StopRequest& stop,
                                    const StatisticsProgress::Callback& progress = {});
};
