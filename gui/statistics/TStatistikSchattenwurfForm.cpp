/*
 * Calculates the shadow statistics on the worker of the base class and spreads the result over the
 * list, the chooser and the compliance page. The worker fills result_, which ShowResult reads only
 * after the job has ended.
 */
#include "gui/statistics/TStatistikSchattenwurfForm.h"

#include <QComboBox>
#include <QTabWidget>

#include "core/app/Session.h"
#include "core/statistics/StatisticsDuration.h"
#include "gui/statistics/ShadowCompliancePage.h"
#include "gui/statistics/TStatistikSchattenwurfEreignislistenForm.h"

namespace {
// The three alignments match the three cells ShowResult passes; AddResultRow would drop a cell
// without a column.
const StatisticsFormBase::Names FormNames = {
    "TStatistikSchattenwurfForm",
    "LabelSchattenwurf_",
    "ListViewSchattenwurf",
    "ComboBoxIO",
    "str_IO",
    {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter},
};
}  // namespace

TStatistikSchattenwurfForm::TStatistikSchattenwurfForm(Session& session,
                                                       std::vector<qsizetype> rows, QWidget* parent)
    : StatisticsFormBase(session, std::move(rows), FormNames, parent) {
    page_ = new ShadowCompliancePage(session, Texts(), Tabs());
    Tabs()->addTab(page_, Texts().Lookup(QStringLiteral("strTabNachweis")));
    page_->SetFileName(FileName());
    connect(page_, &ShadowCompliancePage::Exported, this, &StatisticsFormBase::Exported);
    connect(Chooser(), &QComboBox::currentIndexChanged, page_, &ShadowCompliancePage::SetReceptor);
    // Started last, as ShowResult needs page_. The table is captured by address and read on the
    // worker, so it must outlive the job.
    const LogTable* table = &session.MemData();
    Start([this, table](const StatisticsProgress::Callback& progress) {
        result_ = ShadowStatistics::Calculate(*table, Rows(), Stop(), progress);
    });
}

TStatistikSchattenwurfForm::~TStatistikSchattenwurfForm() {
    // The calculation writes result_: it must have ended before the members go.
    StopBlocking();
}

void TStatistikSchattenwurfForm::ShowResult() {
    for (const ShadowList& liste : result_.Lists) {
        // If the calculation did not reach Done, the receptors are still listed, but with empty
        // cells instead of incomplete times.
        const bool figures = result_.Stage == StatisticsStage::Done;
        AddResultRow(liste.IO,
                     {QString::number(liste.IO),
                      figures ? StatisticsDuration::Cell(liste.Total.Tatsaechlich) : QString(),
                      figures ? StatisticsDuration::Cell(liste.Total.MaxMoeglich) : QString()});
    }
    ShowSkipped(result_.Skipped);
    page_->SetResult(&result_);
    Done();
    // The chooser already moved to index 0 when its first entry was added, before the page had the
    // result. Done selects 0 again without a signal, so the receptor is passed on explicitly.
    page_->SetReceptor(Chooser()->currentIndex());
}

// The chooser index also indexes Lists, because ShowResult adds one row per list in the same
// order.
void TStatistikSchattenwurfForm::ShowEventList(int index) {
    if (index < 0 || size_t(index) >= result_.Lists.size()) return;
    TStatistikSchattenwurfEreignislistenForm list(CurrentSession().Language(), this);
    list.SetChooserText(Chooser()->itemText(index));
    list.SetEvents(result_.Lists[size_t(index)].Events);
    list.exec();
}
