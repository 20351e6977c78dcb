/*
 * Calculates the downtimes per turbine on the worker of the base class and shows them in the list,
 * the chooser and the charts page. The worker writes result_, and ShowResult takes it over once
 * the job has ended.
 */
#include "gui/statistics/TStatistikStandzeitenForm.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include "core/app/Session.h"
#include "core/statistics/StatisticsDuration.h"
#include "gui/statistics/DowntimeChartsPage.h"
#include "gui/statistics/TStatistikStandzeitenEreignislistenForm.h"

namespace {
// Ten alignments for ten cells: the turbine number, eight durations and the count of uncertain
// events. A change here has to be matched in ShowResult and in the fixed index 9 of the tooltip.
const StatisticsFormBase::Names FormNames = {
    "TStatistikStandzeitenForm",
    "LabelStandzeiten_",
    "ListViewStandzeiten",
    "ComboBoxWEA",
    "str_WEA",
    {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
     Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter},
};
}  // namespace

TStatistikStandzeitenForm::TStatistikStandzeitenForm(Session& session, std::vector<qsizetype> rows,
                                                     QWidget* parent)
    : StatisticsFormBase(session, std::move(rows), FormNames, parent) {
    resize(1000, 600);
    // "≈" counts what the figures could only estimate; the caption alone does not say so.
    ResultList()->horizontalHeaderItem(9)->setToolTip(
        Texts().Lookup(QStringLiteral("strUnsicherHinweis")));
    page_ = new DowntimeChartsPage(session, Texts(), Tabs());
    Tabs()->addTab(page_, Texts().Lookup(QStringLiteral("strTabDiagramme")));
    page_->SetFileName(FileName());
    connect(page_, &DowntimeChartsPage::Exported, this, &StatisticsFormBase::Exported);
    connect(Chooser(), &QComboBox::currentIndexChanged, page_, &DowntimeChartsPage::SetTurbine);
    // Comes last because ShowResult uses page_. The worker reads the table through this pointer
    // until the job ends.
    const LogTable* table = &session.MemData();
    Start([this, table](const StatisticsProgress::Callback& progress) {
        result_ = DowntimeStatistics::Calculate(*table, Rows(), Stop(), progress);
    });
}

TStatistikStandzeitenForm::~TStatistikStandzeitenForm() {
    // The calculation writes result_: it must have ended before the members go.
    StopBlocking();
}

void TStatistikStandzeitenForm::ShowResult() {
    // Short of Done the turbines still appear and their event lists can be opened, but the figures
    // stay blank.
    const bool figures = result_.Stage == StatisticsStage::Done;
    for (const DowntimeList& liste : result_.Lists) {
        const TStandzeitSumme& s = liste.Total;
        QStringList cells = {QString::number(liste.WEA)};
        // The order of this list decides which column a duration lands in: Gesamt goes to column
        // 1, Sektorabschaltung to column 8.
        for (qint64 seconds :
             {s.Gesamt, s.Schattenwurf, s.Fledermausschutz, s.Vogelschutz, s.Abschaltkalender,
              s.Lastmanagement, s.Schallschutz, s.Sektorabschaltung})
            cells << (figures ? StatisticsDuration::Cell(seconds) : QString());
        // Blank means no finished figures, "-" means finished with none uncertain, and a count of
        // 3 shows as "3".
        cells << (figures ? (s.Unsicher ? QString::number(s.Unsicher) : QStringLiteral("-"))
                          : QString());
        AddResultRow(liste.WEA, cells);
    }
    ShowSkipped(result_.Skipped);
    page_->SetResult(&result_);
    Done();
    // Needed although the chooser is connected to the page: its index became 0 with the first row,
    // before SetResult, and Done causes no further change signal.
    page_->SetTurbine(Chooser()->currentIndex());
}

// Lists has the order of the chooser entries, so the index fits both. The window borrows the
// events from result_, and exec returns only when it has been closed.
void TStatistikStandzeitenForm::ShowEventList(int index) {
    if (index < 0 || size_t(index) >= result_.Lists.size()) return;
    TStatistikStandzeitenEreignislistenForm list(CurrentSession().Language(), this);
    list.SetChooserText(Chooser()->itemText(index));
    list.SetEvents(result_.Lists[size_t(index)].Events);
    list.exec();
}
