#pragma once
// "Statistik - Standzeiten": downtime per turbine and cause over the rows the grid shows, the
// event list of a turbine, and the chart page.
#include <vector>

#include "core/statistics/DowntimeStatistics.h"
#include "gui/statistics/StatisticsFormBase.h"

class DowntimeChartsPage;

class TStatistikStandzeitenForm : public StatisticsFormBase {
    Q_OBJECT
public:
    // `rows`: the rows the main grid shows, in its order.
    TStatistikStandzeitenForm(Session& session, std::vector<qsizetype> rows, QWidget* parent);
    ~TStatistikStandzeitenForm() override;

    const DowntimeResult& Result() const { return result_; }
    DowntimeChartsPage* ChartsPage() const { return page_; }

protected:
    void ShowResult() override;
    void ShowEventList(int index) override;

private:
    DowntimeResult result_;
    DowntimeChartsPage* page_ = nullptr;
};
