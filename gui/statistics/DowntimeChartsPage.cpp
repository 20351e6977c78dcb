/*
 * Draws two charts from a borrowed DowntimeResult and exports that result as a report. SetResult
 * redraws both charts and switches the export buttons, while SetTurbine redraws the time line
 * alone. A redraw builds a new chart and passes it to ChartParts::Replace, even when there is
 * nothing to show, so no old data stays visible. Both export paths, with and without the file
 * dialog, meet in Save, which emits Exported after a successful write.
 */
#include "gui/statistics/DowntimeChartsPage.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/app/Session.h"
#include "core/report/ComplianceChartPainter.h"
#include "core/report/ComplianceCsv.h"
#include "core/report/CompliancePdf.h"
#include "core/statistics/StatisticsDuration.h"
#include "gui/statistics/ChartParts.h"
#include "gui/statistics/ReportExport.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Both charts take their colours from here, so a cause looks the same in the bars and on the time
// line.
QColor ColourOf(StopCause cause) {
    const MarkColour c = DowntimeTimeline::CauseColour(cause);
    return QColor(c.Red, c.Green, c.Blue);
}

}  // namespace

DowntimeChartsPage::DowntimeChartsPage(Session& session, const TranslationTable& windowTexts,
                                       QWidget* parent)
    : QWidget(parent), session_(session), texts_(windowTexts) {
    setObjectName(QStringLiteral("TabSheetDiagramme"));
    // Must precede the chart titles and cause names, which are looked up in this table at each
    // redraw.
    reportTexts_.SetLanguage(session.Language());
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    pdf_ = new QPushButton(this);
    pdf_->setObjectName(QStringLiteral("ButtonPdf"));
    csv_ = new QPushButton(this);
    csv_->setObjectName(QStringLiteral("ButtonCsv"));
    // Both stay disabled until SetResult brings a finished calculation.
    pdf_->setEnabled(false);
    csv_->setEnabled(false);
    top->addWidget(pdf_);
    top->addWidget(csv_);
    layout->addLayout(top);
    causeView_ = new QChartView(this);
    causeView_->setObjectName(QStringLiteral("ChartUrsachen"));
    causeView_->setRenderHint(QPainter::Antialiasing);
    timelineView_ = new QChartView(this);
    timelineView_->setObjectName(QStringLiteral("ChartZeitleiste"));
    timelineView_->setRenderHint(QPainter::Antialiasing);
    // Dragging zooms the dates only; the lanes keep their full height.
    timelineView_->setRubberBand(QChartView::HorizontalRubberBand);
    // Each lane as high as its cause's name with the chart's text margins (4 above and below),
    // plus title, date labels and frame; measured in the font, so that it holds at any scale.
    const int line = QFontMetrics(font()).lineSpacing();
    // With a line spacing of 16 pixels each lane gets 25, and title, dates and frame together get
    // 80.
    timelineView_->setMinimumHeight(StopCauseCount * (line + 9) + 5 * line);
    // The bars' legend lists every cause, one line each, beside the bars.
    causeView_->setMinimumHeight(StopCauseCount * (line + 8) + 4 * line);
    layout->addWidget(causeView_, 1);
    layout->addWidget(timelineView_, 1);
    TranslationApplier::Apply(this, texts_);
    connect(pdf_, &QPushButton::clicked, this, [this] { AskAndSave(true); });
    connect(csv_, &QPushButton::clicked, this, [this] { AskAndSave(false); });
}

// Null or an unfinished result is allowed: it disables the export and leaves both charts empty.
// The pointer is kept and read again by SetTurbine and by the exports, so the result must outlive
// its use here; passing null lets go of it.
void DowntimeChartsPage::SetResult(const DowntimeResult* result) {
    result_ = result;
    const bool done = result_ && result_->Stage == StatisticsStage::Done;
    pdf_->setEnabled(done);
    csv_->setEnabled(done);
    FillCauses();
    FillTimeline();
}

// The index counts in the result's Lists. It may be set before there is a result; an index outside
// the list gives an empty time line.
void DowntimeChartsPage::SetTurbine(int index) {
    turbine_ = index;
    FillTimeline();
}

void DowntimeChartsPage::FillCauses() {
    QChart* chart = ChartParts::NewChart(reportTexts_.Lookup(QStringLiteral("strChartCauses")));
    if (!result_ || result_->Stage != StatisticsStage::Done) {
        ChartParts::Replace(causeView_, chart);
        return;
    }
    auto* series = new QStackedBarSeries;
    QStringList turbines;
    double highest = 0;
    bool overlap = false;
    // Collected by turbine first, because the highest bar must be known for the axis and the bar
    // sets below need the values by cause.
    std::vector<std::array<qint64, StopCauseCount>> lanes;
    for (const DowntimeList& liste : result_->Lists) {
        turbines << reportTexts_.Lookup(QStringLiteral("strTurbine")) + u' ' +
                        QString::number(liste.WEA);
        lanes.push_back(DowntimeTimeline::LaneSeconds(liste));
        // Height of the turbine's whole bar in hours, the sum of all its lanes.
        double sum = 0;
        for (qint64 seconds : lanes.back()) sum += double(seconds) / 3600;
        highest = std::max(highest, sum);
        // One turbine with overlapping causes is enough for the note under the chart; after that
        // the others are not asked.
        overlap = overlap || DowntimeTimeline::CausesOverlap(liste);
    }

    // The lanes of the time line, in its order and colours.
    for (int c = 0; c < StopCauseCount; ++c) {
        // One set per cause, holding one value per turbine in the order of the names in
        // `turbines`. The order of the sets is the order of stacking, from the bottom up.
        auto* set = new QBarSet(reportTexts_.Lookup(QStringLiteral("strCause_%1").arg(c)));
        set->setColor(ColourOf(StopCause(c)));
        set->setBorderColor(ColourOf(StopCause(c)));
        for (const auto& seconds : lanes) *set << double(seconds[size_t(c)]) / 3600;
        series->append(set);
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(turbines);
    // Causes that overlap count in each bar part, but once in the holding time.
    if (overlap) x->setTitleText(reportTexts_.Lookup(QStringLiteral("strOverlap")));
    auto* y = new QValueAxis;
    // The floor of 1 hour keeps the scale usable when no turbine stood still. With highest 23 and
    // a step of 5 the axis ends at 25 and has 6 ticks.
    const double step = ComplianceChartPainter::TickStep(std::max(highest, 1.0), 5);
    y->setRange(0, std::ceil(std::max(highest, 1.0) / step) * step);
    y->setTickCount(int(std::ceil(std::max(highest, 1.0) / step)) + 1);
    y->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so both have been added before.
    series->attachAxis(x);
    series->attachAxis(y);
    // Nine lanes do not fit in one row below the bars without cutting their names: a column
    // beside them does.
    chart->legend()->setAlignment(Qt::AlignRight);
    // Comes last, since it colours the axes and the legend the chart has at this moment.
    ChartParts::Replace(causeView_, chart);
}

void DowntimeChartsPage::FillTimeline() {
    QChart* chart = ChartParts::NewChart(reportTexts_.Lookup(QStringLiteral("strChartTimeline")));
    // Cleared before the checks, so that Stops() is empty whenever no time line is drawn.
    stops_.clear();
    // The test for a negative index must stand before the cast, which would turn -1 into a huge
    // number.
    if (!result_ || result_->Stage != StatisticsStage::Done || turbine_ < 0 ||
        size_t(turbine_) >= result_->Lists.size()) {
        ChartParts::Replace(timelineView_, chart);
        return;
    }
    const DowntimeList& liste = result_->Lists[size_t(turbine_)];
    chart->setTitle(chart->title() + QStringLiteral(": ") +
                    reportTexts_.Lookup(QStringLiteral("strTurbine")) + u' ' +
                    QString::number(liste.WEA));
    stops_ = DowntimeTimeline::Of(liste);
    // The whole period, as the report draws it: the turbines' lines can be compared.
    const DowntimeTimeline::TimelineSpan span = DowntimeTimeline::Span(*result_);
    const double from = span.From;
    const double to = span.To;
    // A QDateTimeAxis places its points by milliseconds since the epoch, so each moment of the
    // series goes through this conversion.
    const auto ms = [](double moment) {
        return double(DowntimeTimeline::DateTimeOf(moment).toMSecsSinceEpoch());
    };
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yyyy"));
    x->setRange(DowntimeTimeline::DateTimeOf(from), DowntimeTimeline::DateTimeOf(to));
    x->setTickCount(6);
    // Lane c runs from the top: y = StopCauseCount - 1 - c up to the next whole number.
    auto* y = new QCategoryAxis;
    y->setStartValue(0);
    // Categories must be appended with rising ends, hence from the last cause to the first: the
    // last one ends at 1 and cause 0 ends at StopCauseCount, at the top.
    for (int c = StopCauseCount - 1; c >= 0; --c)
        y->append(reportTexts_.Lookup(QStringLiteral("strCause_%1").arg(c)), StopCauseCount - c);
    y->setRange(0, StopCauseCount);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // One area per cause: a step line that rises over every stop of its lane.
    for (int c = 0; c < StopCauseCount; ++c) {
        // Stops of this cause, with touching or overlapping ones merged: 10 to 12, 11 to 15 and 15
        // to 16 become 10 to 16. Otherwise the step line would run back in time. Each stop is
        // compared with the last span only, so the stops must come in order of From.
        std::vector<std::pair<double, double>> spans;
        for (const StopInterval& s : stops_) {
            if (int(s.Cause) != c) continue;
            if (!spans.empty() && s.From <= spans.back().second)
                spans.back().second = std::max(spans.back().second, s.To);
            else
                spans.push_back({s.From, s.To});
        }
        // The lane itself remains, as its name stands on the axis.
        if (spans.empty()) continue;
        // Leaves 0.15 free at each edge of the lane, so neighbouring lanes are 0.3 apart.
        const double base = StopCauseCount - 1 - c + 0.15;
        const double top = StopCauseCount - 1 - c + 0.85;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(ms(from), base);
        // Two points at the same moment make each edge vertical. Between the spans the upper line
        // lies on the base, where the area has no height and shows no fill.
        for (const auto& [a, b] : spans) {
            upper->append(ms(a), base);
            upper->append(ms(a), top);
            upper->append(ms(b), top);
            upper->append(ms(b), base);
        }
        // Both lines run over the whole period, so the area starts and ends on its base.
        upper->append(ms(to), base);
        lower->append(ms(from), base);
        lower->append(ms(to), base);
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);  // the area does not own its lines
        lower->setParent(area);
        area->setName(reportTexts_.Lookup(QStringLiteral("strCause_%1").arg(c)));
        area->setColor(ColourOf(StopCause(c)));
        area->setBorderColor(ColourOf(StopCause(c)));
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
    }
    // The axis already names the lanes.
    chart->legend()->setVisible(false);
    ChartParts::Replace(timelineView_, chart);
}

// Works without a result too; the period is then empty.
StatisticsReportInfo DowntimeChartsPage::ReportInfo() const {
    return StatisticsReportInfo::For(session_.Identity(), result_ ? result_->Period : QString(),
                                     session_.Language());
}

// The function keeps `this` and reads the result when it is called, not when it is made, so it
// must not outlive the page. Without a result it returns false, which ReportExport::Write treats
// like a file that cannot be written.
ReportExport::Writer DowntimeChartsPage::Writer(bool pdf) const {
    return [this, pdf](const QString& path) {
        if (!result_) return false;
        return pdf ? CompliancePdf::WriteDowntime(path, *result_, ReportInfo())
                   : ComplianceCsv::WriteDowntime(path, *result_, ReportInfo());
    };
}

// Exported is emitted only after the writer has reported success; on failure ReportExport::Write
// has already told the user.
bool DowntimeChartsPage::Save(bool pdf, const QString& path) {
    if (!ReportExport::Write(this, texts_, path, Writer(pdf))) return false;
    Q_EMIT Exported(path);
    return true;
}

// An empty path means the dialog was cancelled, and nothing happens.
void DowntimeChartsPage::AskAndSave(bool pdf) {
    const QString path = ReportExport::Ask(this, texts_, pdf, fileName_);
    if (!path.isEmpty()) Save(pdf, path);
}

// Skips the file dialog, but a failure still shows the message box.
bool DowntimeChartsPage::ExportPdf(const QString& path) {
    return Save(true, path);
}

bool DowntimeChartsPage::ExportCsv(const QString& path) {
    return Save(false, path);
}
