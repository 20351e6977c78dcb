/*
 * Builds and restyles the Qt charts of the statistics pages. A page makes a chart, adds its series
 * and axes and then hands it to Replace, which colours it through FollowPalette and frees the
 * chart shown before. Month labels depend on the plot's width, so they are a step of their own
 * that can be repeated when the width changes.
 */
#include "gui/statistics/ChartParts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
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
    // The axes must be in the chart by now: FollowPalette reaches only those, and one added later
    // would keep the theme's colours.
    FollowPalette(chart, view->palette());
    // setChart gives the old chart back to the caller, so it is fetched before and deleted after.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

void FollowPalette(QChart* chart, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // Lines between the two: visible on the background, quieter than the labels.
    auto between = [&](double share) {
        return QColor::fromRgbF(float(base.redF() + (text.redF() - base.redF()) * share),
                                float(base.greenF() + (text.greenF() - base.greenF()) * share),
                                float(base.blueF() + (text.blueF() - base.blueF()) * share));
    };
    chart->setBackgroundBrush(base);
    chart->setTitleBrush(text);
    chart->legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(between(0.6));
        axis->setGridLineColor(between(0.2));
    }
}

QValueAxis* ValueAxis(double highest, double limit) {
    auto* axis = new QValueAxis;
    // Keeps 15 % free above the limit line, and at least 1 so that an empty chart still has a
    // scale. With highest 20 and limit 30 this is 34.5; a step of 10 then gives a top of 40 and 5
    // ticks, counting the one at 0.
    const double maximum = std::max({highest, limit * 1.15, 1.0});
    const double step = ComplianceChartPainter::TickStep(maximum, 5);
    const double top = std::ceil(maximum / step) * step;
    axis->setRange(0, top);
    axis->setTickCount(int(std::lround(top / step)) + 1);
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

void LabelMonths(QCategoryAxis* axis, int year, const QString& language, double plotWidth) {
    const QLocale locale(language == QLatin1String("de")   ? QLocale::German
                         : language == QLatin1String("dk") ? QLocale::Danish
                                                           : QLocale::English);
    QStringList names;
    int widest = 0;
    const QFontMetrics metrics(axis->labelsFont());
    for (int m = 1; m <= 12; ++m) {
        names << locale.standaloneMonthName(m, QLocale::ShortFormat);
        widest = std::max(widest, metrics.horizontalAdvance(names.back()));
    }
    // A label needs its width and some room apart from its neighbours.
    const double month = plotWidth / 12;
    // Stays 12, the year alone, when no candidate fits. At 600 pixels a month has 50; names 30
    // wide need 54, so every second month is labelled.
    int step = 12;
    for (int candidate : {1, 2, 3, 6})
        if (candidate * month >= widest + 24) {
            step = candidate;
            break;
        }
    QStringList labels;
    QList<double> ends;
    for (int m = 1; m <= 12; m += step) {
        // Last day of the label's last month. With step 3 in a common year the first label ends on
        // 31 March, day 90, which is 89 counted from 0, so its edge lies at 89.5.
        const QDate last = QDate(year, std::min(m + step - 1, 12), 1).addMonths(1).addDays(-1);
        labels << (step == 12 ? QString::number(year) : names[m - 1]);
        ends << last.dayOfYear() - 0.5;
    }
    // Relabelling lays the chart out anew; the same labels need not.
    if (axis->categoriesLabels() == labels) return;
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    // Set while the axis has no categories, as it then is the start of the first one; append needs
    // distinct labels and rising ends.
    axis->setStartValue(-0.5);
    for (qsizetype i = 0; i < labels.size(); ++i) axis->append(labels[i], ends[i]);
    axis->setRange(-0.5, QDate(year, 1, 1).daysInYear() - 0.5);
}

}  // namespace ChartParts
