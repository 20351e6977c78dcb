/*
 * Turns one turbine's downtime events into table cells: the row picks the event, the column picks
 * the field and its format, and the event's mark picks the row colour. The event text comes from
 * one of two translation tables, chosen by the sign of the code.
 */
#include "core/statistics/DowntimeEventList.h"

#include "core/app/EventText.h"
#include "core/app/Formats.h"
#include "core/log/EventCatalogue.h"

const std::array<EventListColumn, 5>& DowntimeEventList::Columns() {
    static const std::array<EventListColumn, 5> columns = {{
        {QStringLiteral("ListViewEreignisse.0.Caption"), 0, Qt::AlignLeft},
        {QStringLiteral("ListViewEreignisse.1.Caption"), 80, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.2.Caption"), 80, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.3.Caption"), 60, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.4.Caption"), -1, Qt::AlignLeft},
    }};
    return columns;
}

// `events` is held by reference, so the list must outlive this object.
DowntimeEventList::DowntimeEventList(const std::vector<TStandzeitEreignis>& events,
                                     const TranslationTable& logTexts,
                                     const TranslationTable& assumedTexts)
    : events_(events), logTexts_(logTexts), assumedTexts_(assumedTexts) {}

QString DowntimeEventList::Text(qsizetype row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    const TStandzeitEreignis& e = events_[size_t(row)];
    switch (column) {
        case 0:
            return QString::number(e.Position);
        case 1:
            return Formats::FormatDate(e.Datum);
        case 2:
            return Formats::FormatTime(e.Uhrzeit);
        case 3:
            return QString::number(e.WEA);
        case 4:
            return EventText(e.Ereigniscode);
        default:
            return {};
    }
}

MarkColour DowntimeEventList::Background(qsizetype row) const {
    // A row outside the list gets the colour of mark 0, the mark of a collected event.
    if (row < 0 || row >= RowCount()) return BackgroundOfMark(0);
    return BackgroundOfMark(events_[size_t(row)].Markierung);
}

QString DowntimeEventList::EventText(int code) const {
    // Assumed codes are negative but their keys carry the positive number: -3 looks up
    // strEreignis_3. Widening to 64 bits before negating keeps the lowest int from overflowing.
    const QString text =
        code >= 0
            ? EventCatalogue::Text(code, logTexts_)
            : assumedTexts_.Lookup(QStringLiteral("strEreignis_") + QString::number(-qint64(code)));
    return text.isEmpty() ? QString::number(code) : text;
}
