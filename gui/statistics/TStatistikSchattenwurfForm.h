#pragma once
// "Statistik - Schattenwurf": shadow time per receptor over the rows the grid shows, the event
// list of a receptor, and the compliance page with the figures per day and year against the
// limits, its charts and its export.
#include <vector>

#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/ShadowStatistics.h"
#include "gui/statistics/StatisticsFormBase.h"

class ShadowCompliancePage;

class TStatistikSchattenwurfForm : public StatisticsFormBase {
    Q_OBJECT
public:
    // `rows`: the rows the main grid shows, in its order.
    TStatistikSchattenwurfForm(Session& session, std::vector<qsizetype> rows, QWidget* parent);
    ~TStatistikSchattenwurfForm() override;

    const ShadowResult& Result() const { return result_; }
    ShadowCompliancePage* CompliancePage() const { return page_; }

protected:
    void ShowResult() override;
    void ShowEventList(int index) override;

private:
    ShadowResult result_;
    ShadowCompliancePage* page_ = nullptr;
};
