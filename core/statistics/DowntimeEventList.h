#pragma once
// What the event list of one turbine shows: a row per collected or assumed downtime event, in
// list order (assumed events first), coloured by how the calculation treated it. The list stays
// owned by the statistics; this only reads it.
#include <QString>
#include <array>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/statistics/DowntimeStatistics.h"
#include "core/statistics/EventListColumn.h"

class DowntimeEventList {
public:
    static const std::array<EventListColumn, 5>& Columns();

    // `logTexts` is the LogTexts table (the event catalogue), `assumedTexts` the
    // AssumedEventTexts table (the texts of the assumed events), both in the current language.
    DowntimeEventList(const std::vector<TStandzeitEreignis>& events,
                      const TranslationTable& logTexts, const TranslationTable& assumedTexts);

    qsizetype RowCount() const { return qsizetype(events_.size()); }
    // Pos., Datum, Uhrzeit, WEA, Ereignis.
    QString Text(qsizetype row, int column) const;
    MarkColour Background(qsizetype row) const;

    // Event text of a code: the catalogue's for 0 and above, AssumedEventTexts' for the
    // assumed events; the code in decimal where there is no text.
    QString EventText(int code) const;

private:
    const std::vector<TStandzeitEreignis>& events_;
    TranslationTable logTexts_;
    TranslationTable assumedTexts_;
};
