/*
 * Paints four charts into a rectangle given by the caller, in coordinates measured in points. The
 * bar and total charts first find their highest value, let Top turn it into a round axis end and
 * step, and have Frame draw the title and grid and return the plot area; the values are then
 * scaled into that area. The time line has lanes instead of a value axis and builds its own plot.
 * Each chart saves the painter on entry and restores it at the end, so fonts, pens and brushes set
 * by the helpers do not reach the caller.
 */
#include "core/report/ComplianceChartPainter.h"

#include <QDate>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/app/Formats.h"
#include "core/statistics/StatisticsDuration.h"

namespace ComplianceChartPainter {

namespace {

const QColor Axis(90, 90, 90);
const QColor Grid(225, 225, 225);
const QColor Within(70, 130, 180);
const QColor Over(200, 30, 30);

QColor ColourOf(const MarkColour& c) {
    return QColor(c.Red, c.Green, c.Blue);
}

// One decimal is enough for the tick labels, since the smallest step Top yields is 0.2. Rounding
// also hides the error of repeated addition, so 0.6000000000000001 is shown as 0.6.
QString Number(double value) {
    return Formats::FormatNumber(std::round(value * 10) / 10);
}

// The title of a chart in bold above it; leaves the small font of the axes set.
void Title(QPainter& p, const QRectF& rect, const QString& title) {
    QFont font = p.font();
    font.setPointSizeF(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(rect.left(), rect.top(), rect.width(), 12), Qt::AlignLeft | Qt::AlignVCenter,
               title);
    font.setBold(false);
    font.setPointSizeF(6.5);
    p.setFont(font);
}

// Frame of a chart: title above, y axis with ticks and grid lines from 0 to `maximum`.
// Returns the plot area.
QRectF Frame(QPainter& p, const QRectF& rect, const QString& title, double maximum, double step) {
    Title(p, rect, title);
    // The margins hold the texts around the plot: 34 points on the left for tick numbers, 16 above
    // for the title, 14 below for the axis labels and 6 on the right.
    const QRectF plot(rect.left() + 34, rect.top() + 16, rect.width() - 40, rect.height() - 30);
    // The small excess over `maximum` keeps the topmost grid line when the repeated addition ends
    // slightly above it.
    for (double v = 0; v <= maximum + step / 1000; v += step) {
        const double y = plot.bottom() - v / maximum * plot.height();
        p.setPen(QPen(Grid, 0.5));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Axis);
        p.drawText(QRectF(rect.left(), y - 5, 30, 10), Qt::AlignRight | Qt::AlignVCenter,
                   Number(v));
    }
    p.setPen(QPen(Axis, 0.7));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    return plot;
}

// Finds the axis end as a whole number of steps and returns the step through `step`. The limit
// counts with 15 % extra so that its line and label stay inside the plot, and the 1.0 keeps the
// end above zero, because the charts divide by it. For a value of 22 and a limit of 30 the need is
// 34.5, the step 10 and the axis end 40.
double Top(double value, double limit, double& step) {
    const double maximum = std::max({value, limit * 1.15, 1.0});
    step = TickStep(maximum, 5);
    return std::ceil(maximum / step) * step;
}

// Month marks under a plot that spans the days of `year`.
void MonthAxis(QPainter& p, const QRectF& plot, int year) {
    const int days = QDate(year, 1, 1).daysInYear();
    p.setPen(Axis);
    for (int m = 1; m <= 12; ++m) {
        // The days before the first of the month give the position, so leap years shift it
        // correctly: 1 March lies at 59/365 of the width, or at 60/366 in a leap year.
        const double x = plot.left() + (QDate(year, m, 1).dayOfYear() - 1) * plot.width() / days;
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        p.drawText(QRectF(x, plot.bottom() + 2, plot.width() / 12, 10),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("01.%1.").arg(m, 2, 10, QLatin1Char('0')));
    }
}

void LimitLine(QPainter& p, const QRectF& plot, double y, const QString& label) {
    QPen pen(Over, 1.0, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    // The label stands on top of the line and ends 2 points before the right edge of the plot.
    p.drawText(QRectF(plot.right() - 120, y - 10, 118, 9), Qt::AlignRight | Qt::AlignVCenter,
               label);
}

struct LegendEntry {
    StopCause cause;
    QString name;
    QPointF at;  // top left of the colour mark
    double width = 0;
};

// The legend entries of the lanes, row by row at the bottom of `rect`: a row ends where the
// next name would leave the chart.
std::vector<LegendEntry> LayOutLegend(QPainter& p, const QRectF& rect,
                                      const StatisticsReportInfo& info) {
    // The rows are counted from the bottom, so their heights are known only after the last name is
    // placed. The first loop therefore sets x and remembers the row, and the second fills in y.
    std::vector<LegendEntry> entries;
    std::vector<int> rowOf;
    const double left = rect.left() + 34;
    double x = left;
    int row = 0;
    for (int c = 0; c < StopCauseCount; ++c) {
        const QString name = info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c));
        // Font metrics answer in device pixels, which are converted to points here. The 16 points
        // extra are part of the width kept for the name.
        const double width =
            p.fontMetrics().horizontalAdvance(name) * 72.0 / p.device()->logicalDpiX() + 16;
        // A row is only ended when it already holds an entry. A name wider than the chart thus
        // stays in its row instead of leaving an empty one behind.
        if (x > left && x + 9 + width > rect.right()) {
            x = left;
            ++row;
        }
        entries.push_back({StopCause(c), name, QPointF(x, 0), width});
        rowOf.push_back(row);
        x += 9 + width + 4;
    }
    const int rows = row + 1;
    // With two rows, the entries of the first start 22 points above the bottom and those of the
    // second 11 points above it.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].at.setY(rect.bottom() - 11 * (rows - rowOf[i]));
    return entries;
}

}  // namespace

double TickStep(double maximum, int ticks) {
    if (maximum <= 0 || ticks < 1) return 1;
    const double raw = maximum / ticks;
    // The power of ten at or below the raw step; the loop then takes the first round factor that
    // reaches it. For a maximum of 130 and 5 ticks the raw step is 26 and the power 10, so 10 and
    // 20 are too small and the result is 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= raw) return f * power;
    return 10 * power;
}

void DayBars(QPainter& p, const QRectF& rect, const ReceptorCompliance& receptor, int year,
             const ComplianceLimits& limits, const StatisticsReportInfo& info) {
    p.save();
    // The whole chart is in minutes, while limits and days are held in seconds.
    const double limit = double(limits.DaySeconds) / 60;
    double highest = 0;
    // The highest day is needed before anything is drawn, since the scale must hold both the bars
    // and the limit line. Days of other years must not stretch it.
    for (const ShadowDay& d : receptor.Days)
        if (d.Date.year() == year) highest = std::max(highest, double(d.Seconds) / 60);
    double step = 1;
    const double maximum = Top(highest, limit, step);
    const QRectF plot = Frame(p, rect, info.Text("strChartDays"), maximum, step);
    const int days = QDate(year, 1, 1).daysInYear();
    const double width = plot.width() / days;
    p.setPen(Qt::NoPen);
    for (const ShadowDay& d : receptor.Days) {
        if (d.Date.year() != year) continue;
        const double h = double(d.Seconds) / 60 / maximum * plot.height();
        // The colour follows the flag stored with the day and is not derived again from the limit.
        p.setBrush(d.OverLimit ? Over : Within);
        // A bar fills 80 % of its day. In a rectangle 515 points wide a day has about 1.3 points
        // and its bar about 1.04; the lower bound of 0.4 keeps bars visible in narrow charts.
        p.drawRect(QRectF(plot.left() + (d.Date.dayOfYear() - 1) * width, plot.bottom() - h,
                          std::max(width * 0.8, 0.4), h));
    }
    MonthAxis(p, plot, year);
    LimitLine(p, plot, plot.bottom() - limit / maximum * plot.height(),
              info.Text("strLimit") + QStringLiteral(" ") +
                  StatisticsDuration::Format(limits.DaySeconds));
    p.restore();
}

void YearTotal(QPainter& p, const QRectF& rect, const ReceptorCompliance& receptor, int year,
               const ComplianceLimits& limits, const StatisticsReportInfo& info) {
    p.save();
    const std::vector<RunningTotal> points = receptor.RunningTotals(year);
    const double limit = double(limits.YearSeconds) / 3600;
    // Takes the last running total as the highest, so the points must come in date order with
    // totals that do not fall.
    const double highest = points.empty() ? 0 : double(points.back().Seconds) / 3600;
    double step = 1;
    const double maximum = Top(highest, limit, step);
    const QRectF plot = Frame(p, rect, info.Text("strChartYear"), maximum, step);
    const int days = QDate(year, 1, 1).daysInYear();
    auto x = [&](const QDate& d) {
        return plot.left() + (d.dayOfYear() - 1) * plot.width() / days;
    };
    // Takes seconds, like the points and the limit, and converts them to the hours of the axis.
    auto y = [&](qint64 s) { return plot.bottom() - double(s) / 3600 / maximum * plot.height(); };
    // A step line: the total holds until the next day with shadow.
    QPolygonF line;
    line << QPointF(plot.left(), plot.bottom());
    qint64 sum = 0;
    // Each day adds two corners: one at the old total, which draws the level stretch, and one at
    // the new total, which draws the rise. Totals of 600 and then 900 s give a level line at 600
    // up to the second day and a vertical step to 900 there.
    for (const RunningTotal& point : points) {
        line << QPointF(x(point.Date), y(sum));
        sum = point.Seconds;
        line << QPointF(x(point.Date), y(sum));
    }
    const QDate lastDay = QDate(year, 12, 31);
    const QDate today = QDate::currentDate();
    // In the current year the line stops at today, because the rest of the year is still open. In
    // other years it runs to the end of 31 December, one day width past the start of that day.
    line << QPointF(today.year() == year ? x(today) : x(lastDay) + plot.width() / days, y(sum));
    // A total that exactly equals the limit still counts as within it.
    const bool over = sum > limits.YearSeconds;
    p.setPen(QPen(over ? Over : Within, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    MonthAxis(p, plot, year);
    LimitLine(p, plot, y(limits.YearSeconds),
              info.Text("strLimit") + QStringLiteral(" ") +
                  StatisticsDuration::Format(limits.YearSeconds));
    p.restore();
}

void CauseBars(QPainter& p, const QRectF& rect, const DowntimeResult& result,
               const StatisticsReportInfo& info) {
    p.save();
    double highest = 0;
    // Runs parallel to result.Lists: entry i holds the seconds per cause of list i, used first for
    // the scale and later for the bars.
    std::vector<std::array<qint64, StopCauseCount>> lanes;
    for (const DowntimeList& liste : result.Lists) {
        lanes.push_back(DowntimeTimeline::LaneSeconds(liste));
        double sum = 0;
        for (qint64 seconds : lanes.back()) sum += double(seconds) / 3600;
        highest = std::max(highest, sum);
    }
    double step = 1;
    // There is no limit here, so the highest stack alone sets the scale, with at least one hour.
    const double maximum = Top(highest, 0, step);
    const std::vector<LegendEntry> legend = LayOutLegend(p, rect, info);
    QRectF area = rect;
    // The first entry lies in the top row of the legend, so the plot ends above all rows however
    // many the names need.
    area.setBottom(legend.front().at.y() - 4);  // room for the legend
    const QRectF plot = Frame(p, area, info.Text("strChartCauses"), maximum, step);
    // Causes that overlap count in each bar part, but once in the holding time.
    if (std::any_of(result.Lists.begin(), result.Lists.end(), [](const DowntimeList& liste) {
            return DowntimeTimeline::CausesOverlap(liste);
        })) {
        p.setPen(Axis);
        p.drawText(QRectF(rect.left(), rect.top(), rect.width(), 12),
                   Qt::AlignRight | Qt::AlignVCenter, info.Text("strOverlap"));
    }
    // Keeps the slot width defined when there are no turbines; the chart then shows only its axes
    // and legend.
    const size_t n = std::max<size_t>(result.Lists.size(), 1);
    const double slot = plot.width() / double(n);
    for (size_t i = 0; i < result.Lists.size(); ++i) {
        const DowntimeList& liste = result.Lists[i];
        double base = plot.bottom();
        // The bar takes the middle 60 % of its slot. With two turbines on a plot of 475 points, a
        // slot is 237.5 wide, and the bar starts 47.5 into it and is 142.5 wide.
        const double left = plot.left() + slot * (double(i) + 0.2);
        p.setPen(Qt::NoPen);
        for (int c = 0; c < StopCauseCount; ++c) {
            const double h = double(lanes[i][size_t(c)]) / 3600 / maximum * plot.height();
            p.setBrush(ColourOf(DowntimeTimeline::CauseColour(StopCause(c))));
            p.drawRect(QRectF(left, base - h, slot * 0.6, h));
            // The next cause stands on top of this one.
            base -= h;
        }
        p.setPen(Axis);
        p.drawText(QRectF(plot.left() + slot * double(i), plot.bottom() + 1, slot, 10),
                   Qt::AlignCenter,
                   info.Text("strTurbine") + QStringLiteral(" ") + QString::number(liste.WEA));
    }
    // Legend of every lane, in rows as wide as the chart.
    for (const LegendEntry& entry : legend) {
        p.setPen(Qt::NoPen);
        p.setBrush(ColourOf(DowntimeTimeline::CauseColour(entry.cause)));
        p.drawRect(QRectF(entry.at.x(), entry.at.y() + 2, 7, 7));
        p.setPen(Qt::black);
        p.drawText(QRectF(entry.at.x() + 9, entry.at.y(), entry.width, 10),
                   Qt::AlignLeft | Qt::AlignVCenter, entry.name);
    }
    p.restore();
}

void Timeline(QPainter& p, const QRectF& rect, const std::vector<StopInterval>& stops, double from,
              double to, const StatisticsReportInfo& info) {
    p.save();
    Title(p, rect, info.Text("strChartTimeline"));
    const double labelWidth = 90;
    const QRectF plot(rect.left() + labelWidth, rect.top() + 16, rect.width() - labelWidth - 4,
                      rect.height() - 30);
    const double lane = plot.height() / StopCauseCount;
    // An empty or reversed span becomes one day, since x() divides by its length.
    if (to <= from) to = from + 1;
    // Moments outside the span are pulled to its edge, so a stop that began earlier or ends later
    // is cut off at the plot border.
    auto x = [&](double m) {
        return plot.left() + std::clamp((m - from) / (to - from), 0.0, 1.0) * plot.width();
    };
    for (int c = 0; c < StopCauseCount; ++c) {
        const double top = plot.top() + c * lane;
        p.setPen(QPen(Grid, 0.5));
        p.drawLine(QPointF(plot.left(), top + lane), QPointF(plot.right(), top + lane));
        p.setPen(Qt::black);
        p.drawText(QRectF(rect.left(), top, labelWidth - 4, lane),
                   Qt::AlignRight | Qt::AlignVCenter,
                   info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c)));
    }
    p.setPen(Qt::NoPen);
    for (const StopInterval& s : stops) {
        // The cause number is the lane number, so the bars match the lane labels drawn above in
        // the same order. A bar leaves 15 % of the lane free above and below.
        const double top = plot.top() + int(s.Cause) * lane + lane * 0.15;
        const double left = x(s.From);
        // A stop too short for the scale still gets half a point, so that it does not vanish.
        const double width = std::max(x(s.To) - left, 0.5);
        QColor colour = ColourOf(DowntimeTimeline::CauseColour(s.Cause));
        // Stops marked as assumed appear paler in the same cause colour.
        if (s.Assumed) colour.setAlpha(120);
        p.setBrush(colour);
        p.drawRect(QRectF(left, top, width, lane * 0.7));
    }
    p.setPen(QPen(Axis, 0.7));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // Six marks split the span into five equal parts. They need not fall on midnight, and the
    // label gives only the date of the moment.
    for (int i = 0; i <= 5; ++i) {
        const double m = from + (to - from) * i / 5;
        const double px = plot.left() + plot.width() * i / 5;
        p.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 3));
        const QDateTime at = DowntimeTimeline::DateTimeOf(m);
        p.drawText(QRectF(px - 40, plot.bottom() + 3, 80, 10), Qt::AlignCenter,
                   Formats::FormatDate(at.date()));
    }
    p.restore();
}

}  // namespace ComplianceChartPainter
