#pragma once
// The charts of the statistics reports, painted with QPainter on any paint device (the PDF):
// a receptor's shadow minutes per day of a year against the daily limit, its running yearly
// total against the yearly limit, the downtime of every turbine stacked by cause, and a
// turbine's stops on a time line coloured by cause. Texts stay text.
#include <QRectF>
#include <vector>

#include "core/report/StatisticsReportInfo.h"
#include "core/statistics/DowntimeTimeline.h"
#include "core/statistics/ShadowCompliance.h"

class QPainter;

namespace ComplianceChartPainter {
void DayBars(QPainter& painter, const QRectF& rect, const ReceptorCompliance& receptor, int year,
             const ComplianceLimits& limits, const StatisticsReportInfo& info);
void YearTotal(QPainter& painter, const QRectF& rect, const ReceptorCompliance& receptor, int year,
               const ComplianceLimits& limits, const StatisticsReportInfo& info);
void CauseBars(QPainter& painter, const QRectF& rect, const DowntimeResult& result,
               const StatisticsReportInfo& info);
// The stops between the moments `from` and `to` (days since 30.12.1899), one lane per cause.
void Timeline(QPainter& painter, const QRectF& rect, const std::vector<StopInterval>& stops,
              double from, double to, const StatisticsReportInfo& info);

// A step of 1, 2 or 5 times a power of ten that divides 0..maximum into at most `ticks` parts.
double TickStep(double maximum, int ticks);
}  // namespace ComplianceChartPainter
