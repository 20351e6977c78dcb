/*
 * Feeds the general event list window with shadow events by wrapping them in a ShadowEventList and
 * handing over functions that read its rows.
 */
#include "gui/statistics/TStatistikSchattenwurfEreignislistenForm.h"

TStatistikSchattenwurfEreignislistenForm::TStatistikSchattenwurfEreignislistenForm(
    const QString& language, QWidget* parent)
    : EventListForm(QStringLiteral("TStatistikSchattenwurfEreignislistenForm"), language, parent) {}

void TStatistikSchattenwurfEreignislistenForm::SetEvents(const std::vector<TEreignis>& events) {
    TranslationTable logTexts(QStringLiteral("LogTexts"));
    logTexts.SetLanguage(Texts().Language());
    rows_ = std::make_unique<ShadowEventList>(events, logTexts);
    const auto& columns = ShadowEventList::Columns();
    // The functions capture this plain pointer and do not own the list; rows_ has to keep it alive
    // while they are in use.
    ShadowEventList* rows = rows_.get();
    SetSource({{columns.begin(), columns.end()},
               [rows] { return rows->RowCount(); },
               [rows](qsizetype row, int column) { return rows->Text(row, column); },
               [rows](qsizetype row) { return rows->Background(row); }});
}
