/*
 * Feeds the general event list window with downtime events by wrapping them in a DowntimeEventList
 * and handing over functions that read its rows.
 */
#include "gui/statistics/TStatistikStandzeitenEreignislistenForm.h"

TStatistikStandzeitenEreignislistenForm::TStatistikStandzeitenEreignislistenForm(
    const QString& language, QWidget* parent)
    : EventListForm(QStringLiteral("TStatistikStandzeitenEreignislistenForm"), language, parent) {}

void TStatistikStandzeitenEreignislistenForm::SetEvents(
    const std::vector<TStandzeitEreignis>& events) {
    // Both text tables take the window's language before the list is built from them.
    TranslationTable logTexts(QStringLiteral("LogTexts"));
    logTexts.SetLanguage(Texts().Language());
    TranslationTable assumedTexts(QStringLiteral("AssumedEventTexts"));
    assumedTexts.SetLanguage(Texts().Language());
    rows_ = std::make_unique<DowntimeEventList>(events, logTexts, assumedTexts);
    const auto& columns = DowntimeEventList::Columns();
    // The functions hold only this plain pointer, so the list lives as long as rows_ keeps it.
    DowntimeEventList* rows = rows_.get();
    SetSource({{columns.begin(), columns.end()},
               [rows] { return rows->RowCount(); },
               [rows](qsizetype row, int column) { return rows->Text(row, column); },
               [rows](qsizetype row) { return rows->Background(row); }});
}
