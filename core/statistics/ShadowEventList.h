#pragma once
// What the event list of one receptor shows: a row per collected shadow event, in list order.
// The list stays owned by the statistics; this only reads it.
#include <QString>
#include <array>
#include <vector>

#include "core/app/TranslationTable.h"
#include "core/statistics/EventListColumn.h"
#include "core/statistics/ShadowStatistics.h"

class ShadowEventList {
public:
    static const std::array<EventListColumn, 6>& Columns();

    // `logTexts` is the LogTexts table in the current language (the event catalogue).
    ShadowEventList(const std::vector<TEreignis>& events, const TranslationTable& logTexts);

    qsizetype RowCount() const { return qsizetype(events_.size()); }
    // Pos., Datum, Uhrzeit, IO, Jahreszaehler, Ereignis.
    QString Text(qsizetype row, int column) const;
    MarkColour Background(qsizetype row) const;

private:
    const std::vector<TEreignis>& events_;
    TranslationTable logTexts_;
};
