#pragma once
// What the chart pages of both statistics windows build their Qt charts from.
#include <QPalette>
#include <QString>

class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;

namespace ChartParts {
// An empty chart with its title and the legend below, without animation.
QChart* NewChart(const QString& title);
// Shows `chart` in `view`, in the view's palette, and deletes the chart shown before.
void Replace(QChartView* view, QChart* chart);
// The chart's background, texts and axis lines in `palette` instead of the charts' own light
// theme, so that a dark or high-contrast desktop shows them readable.
void FollowPalette(QChart* chart, const QPalette& palette);
// A value axis from 0 to a round number above `highest` and `limit`, in round steps.
QValueAxis* ValueAxis(double highest, double limit);
// Labels the months under a chart whose x values are the days of `year` counted from 0, by
// their short names in `language`: every month where `plotWidth` gives each name room, else
// every second, third, sixth month or the year alone. Replaces the labels the axis had.
void LabelMonths(QCategoryAxis* axis, int year, const QString& language, double plotWidth);
}  // namespace ChartParts
