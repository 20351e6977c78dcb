#pragma once
// The chart page of the downtime statistics: the holding time of every turbine stacked by its
// seven causes, and the stops of the chosen turbine on a time line, one lane per cause (drag to
// zoom into a span, right click to zoom out). Exports the report as PDF or CSV.
#include <QWidget>

#include "core/app/TranslationTable.h"
#include "core/report/StatisticsReportInfo.h"
#include "core/statistics/DowntimeTimeline.h"
#include "gui/statistics/ReportExport.h"

class QChartView;
class QPushButton;
class Session;
struct DowntimeResult;

class DowntimeChartsPage : public QWidget {
    Q_OBJECT
public:
    DowntimeChartsPage(Session& session, const TranslationTable& windowTexts, QWidget* parent);

    // The finished calculation; borrowed while the window is open.
    void SetResult(const DowntimeResult* result);
    void SetTurbine(int index);

    QChartView* CauseChart() const { return causeView_; }
    QChartView* TimelineChart() const { return timelineView_; }
    const std::vector<StopInterval>& Stops() const { return stops_; }

    // The file name the export dialogs offer, without suffix.
    void SetFileName(const QString& name) { fileName_ = name; }
    bool ExportPdf(const QString& path);
    bool ExportCsv(const QString& path);

Q_SIGNALS:
    // A report file was written completely.
    void Exported(const QString& path);

private:
    void FillCauses();
    void FillTimeline();
    StatisticsReportInfo ReportInfo() const;
    ReportExport::Writer Writer(bool pdf) const;
    bool Save(bool pdf, const QString& path);
    void AskAndSave(bool pdf);

    Session& session_;
    TranslationTable texts_;
    QString fileName_;
    TranslationTable reportTexts_{QStringLiteral("ComplianceReport")};
    const DowntimeResult* result_ = nullptr;
    int turbine_ = -1;
    std::vector<StopInterval> stops_;
    QPushButton* pdf_ = nullptr;
    QPushButton* csv_ = nullptr;
    QChartView* causeView_ = nullptr;
    QChartView* timelineView_ = nullptr;
};
