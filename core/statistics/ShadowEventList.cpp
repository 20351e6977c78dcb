/*
 * Answers a list view's questions about one receptor's events, cell by cell, without building rows
 * in advance. Text picks the field by column and formats it; Background goes through the event's
 * mark. Both look the event up afresh on each call and tolerate rows outside the list.
 */
#include "core/statistics/ShadowEventList.h"

#include "core/app/EventText.h"
#include "core/app/Formats.h"
#include "core/log/EventCatalogue.h"

const std::array<EventListColumn, 6>& ShadowEventList::Columns() {
    static const std::array<EventListColumn, 6> columns = {{
        {QStringLiteral("ListViewEreignisse.0.Caption"), 0, Qt::AlignLeft},
        {QStringLiteral("ListViewEreignisse.1.Caption"), 80, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.2.Caption"), 80, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.3.Caption"), 60, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.4.Caption"), 90, Qt::AlignHCenter},
        {QStringLiteral("ListViewEreignisse.5.Caption"), -1, Qt::AlignLeft},
    }};
    return columns;
}

// The events are held by reference, so the vector must outlive this object; the table is a member
// of its own.
ShadowEventList::ShadowEventList(const std::vector<TEreignis>& events,
                                 const TranslationTable& logTexts)
    : events_(events), logTexts_(logTexts) {}

QString ShadowEventList::Text(qsizetype row, int column) const {
    // Checked before the cast to size_t, which would turn a negative row into a huge index.
    if (row < 0 || row >= RowCount()) return {};
    const TEreignis& e = events_[size_t(row)];
    switch (column) {
        case 0:
            return QString::number(e.Position);
        case 1:
            return Formats::FormatDate(e.Datum);
        case 2:
            return Formats::FormatTime(e.Uhrzeit);
        case 3:
            return QString::number(e.IO);
        case 4:
            return e.JahreszaehlerText();
        case 5: {
            // The shadow statistics assume no events; a negative code has no text.
            if (e.Ereigniscode < 0) return {};
            const QString text = EventCatalogue::Text(e.Ereigniscode, logTexts_);
            // A code without a catalogue text shows as its bare number, so the row still tells
            // which event it was.
            return text.isEmpty() ? QString::number(e.Ereigniscode) : text;
        }
        default:
            return {};
    }
}

MarkColour ShadowEventList::Background(qsizetype row) const {
    // A row outside the list gets the background of mark 0, which is white.
    if (row < 0 || row >= RowCount()) return BackgroundOfMark(0);
    return BackgroundOfMark(events_[size_t(row)].Markierung);
}
