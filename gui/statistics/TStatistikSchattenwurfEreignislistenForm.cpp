#include "gui/statistics/TStatistikSchattenwurfEreignislistenForm.h"

TStatistikSchattenwurfEreignislistenForm::TStatistikSchattenwurfEreignislistenForm(
    const QString& language, QWidget* parent)
    : EventListForm(QString::fromLatin1(ShadowEventList::WindowName), language, parent) {}

void TStatistikSchattenwurfEreignislistenForm::SetEvents(const std::vector<TEreignis>& events) {
    TranslationTable mainTexts(QStringLiteral("TMainForm"));
    mainTexts.SetLanguage(Texts().Language());
    rows_ = std::make_unique<ShadowEventList>(events, mainTexts);
    const auto& columns = ShadowEventList::Columns();
    ShadowEventList* rows = rows_.get();
    SetSource({{columns.begin(), columns.end()},
               [rows] { return rows->RowCount(); },
               [rows](qsizetype row, int column) { return rows->Text(row, column); },
               [rows](qsizetype row) { return rows->Background(row); }});
}
