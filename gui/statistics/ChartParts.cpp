#include "gui/statistics/ChartParts.h"

#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/report/ComplianceChartPainter.h"

namespace ChartParts {

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void Replace(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

QValueAxis* ValueAxis(double highest, double limit) {
    auto* axis = new QValueAxis;
    const double maximum = std::max({highest, limit * 1.15, 1.0});
    const double step = ComplianceChartPainter::TickStep(maximum, 5);
    const double top = std::ceil(maximum / step) * step;
    axis->setRange(0, top);
    axis->setTickCount(int(std::lround(top / step)) + 1);
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

}  // namespace ChartParts
