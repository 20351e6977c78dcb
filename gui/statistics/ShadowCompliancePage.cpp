/*
 * Checks a shadow calculation against a daily and a yearly limit and shows the outcome for one
 * receptor and one year. A new result or limit runs Recompute, which fills compliance_ and ends in
 * Refill; a new receptor or year needs only Refill, which rewrites summary, table and both charts
 * from compliance_. The limits live in the spin boxes and are copied to the session's settings at
 * each change. Exports write the same compliance_ the page shows, through Save.
 */
#include "gui/statistics/ShadowCompliancePage.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/app/Formats.h"
#include "core/app/Session.h"
#include "core/report/ComplianceChartPainter.h"
#include "core/report/ComplianceCsv.h"
#include "core/report/CompliancePdf.h"
#include "core/statistics/StatisticsDuration.h"
#include "gui/statistics/ChartParts.h"
#include "gui/statistics/ReportExport.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/TranslationApplier.h"

namespace {

// Steel blue for values within the limits, red for those above and for the limit line, pale red
// behind table rows.
const QColor Within(70, 130, 180);
const QColor Over(200, 30, 30);
const QColor OverFill(255, 216, 213);

// The month axis under a chart whose x values are the days of `year` counted from 0.
QCategoryAxis* MonthAxis() {
    auto* axis = new QCategoryAxis;
    axis->setGridLineVisible(false);
    return axis;
}

// Reaches from half a day before the first day to half a day after the last, -0.5 to 364.5 in a
// common year, which is the range of the month axis.
QLineSeries* LimitLine(int year, double value, const QString& name) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(-0.5, value);
    line->append(QDate(year, 1, 1).daysInYear() - 0.5, value);
    line->setPen(QPen(Over, 2, Qt::DashLine));
    return line;
}

}  // namespace

ShadowCompliancePage::ShadowCompliancePage(Session& session, const TranslationTable& windowTexts,
                                           QWidget* parent)
    : QWidget(parent), session_(session), texts_(windowTexts) {
    setObjectName(QStringLiteral("TabSheetNachweis"));
    // Needed before the table's headers are looked up further down.
    reportTexts_.SetLanguage(session.Language());
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // As buddy of its label, the field gets the focus when the label's shortcut is pressed.
    auto label = [this, top](const char* name, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        top->addWidget(l);
        top->addWidget(buddy);
    };
    dayLimit_ = new QSpinBox(this);
    dayLimit_->setObjectName(QStringLiteral("SpinEditTagesgrenze"));
    // In minutes, up to a whole day.
    dayLimit_->setRange(1, 24 * 60);
    dayLimit_->setValue(session.Settings().NachweisTagesgrenze);
    label("LabelTagesgrenze_", dayLimit_);
    yearLimit_ = new QSpinBox(this);
    yearLimit_->setObjectName(QStringLiteral("SpinEditJahresgrenze"));
    // In hours, up to a whole leap year.
    yearLimit_->setRange(1, 366 * 24);
    yearLimit_->setValue(session.Settings().NachweisJahresgrenze);
    label("LabelJahresgrenze_", yearLimit_);
    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("ComboBoxJahr"));
    years_->setMinimumWidth(70);
    label("LabelJahr_", years_);
    top->addStretch();
    pdf_ = new QPushButton(this);
    pdf_->setObjectName(QStringLiteral("ButtonPdf"));
    csv_ = new QPushButton(this);
    csv_->setObjectName(QStringLiteral("ButtonCsv"));
    top->addWidget(pdf_);
    top->addWidget(csv_);
    layout->addLayout(top);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelZusammenfassung"));
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    layout->addWidget(summary_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    days_ = new QTableWidget(0, 4, splitter);
    days_->setTabKeyNavigation(false);  // Tab goes on to the next control
    days_->setObjectName(QStringLiteral("ListViewTage"));
    days_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    days_->setSelectionBehavior(QAbstractItemView::SelectRows);
    days_->verticalHeader()->setVisible(false);
    days_->verticalHeader()->setDefaultSectionSize(18);
    // Each column as wide as its content; the charts get the rest of the width.
    days_->horizontalHeader()->setStretchLastSection(false);
    days_->setHorizontalHeaderLabels({reportTexts_.Lookup(QStringLiteral("strDate")),
                                      reportTexts_.Lookup(QStringLiteral("strShadow")),
                                      reportTexts_.Lookup(QStringLiteral("strDayCounterMax")),
                                      reportTexts_.Lookup(QStringLiteral("strOverLimit"))});
    auto* charts = new QWidget(splitter);
    auto* chartLayout = new QVBoxLayout(charts);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    dayView_ = new QChartView(charts);
    dayView_->setObjectName(QStringLiteral("ChartTage"));
    dayView_->setRenderHint(QPainter::Antialiasing);
    yearView_ = new QChartView(charts);
    yearView_->setObjectName(QStringLiteral("ChartJahr"));
    yearView_->setRenderHint(QPainter::Antialiasing);
    chartLayout->addWidget(dayView_, 1);
    chartLayout->addWidget(yearView_, 1);
    splitter->addWidget(days_);
    splitter->addWidget(charts);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    layout->addWidget(splitter, 1);
    TranslationApplier::Apply(this, texts_);

    // Connected after the spin boxes got their values from the settings, so that filling them does
    // not start a computation.
    connect(dayLimit_, &QSpinBox::valueChanged, this, [this] { Recompute(); });
    connect(yearLimit_, &QSpinBox::valueChanged, this, [this] { Recompute(); });
    // An index of -1 stands for no selection and is passed over. The year itself is stored as the
    // entry's data.
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) SetYear(years_->itemData(index).toInt());
    });
    connect(pdf_, &QPushButton::clicked, this, [this] { AskAndSave(true); });
    connect(csv_, &QPushButton::clicked, this, [this] { AskAndSave(false); });
    pdf_->setEnabled(false);
    csv_->setEnabled(false);
}

// The result is borrowed and read again by Recompute and by the exports, so it must stay alive
// while it is set here. Only a finished one enables the export.
void ShadowCompliancePage::SetResult(const ShadowResult* result) {
    result_ = result;
    const bool done = result_ && result_->Stage == StatisticsStage::Done;
    pdf_->setEnabled(done);
    csv_->setEnabled(done);
    Recompute();
}

// Goes through the spin boxes, which force the values into their ranges and start Recompute
// themselves. It runs once for each value that really changes, so up to twice, and not at all when
// both are the same as before.
void ShadowCompliancePage::SetLimits(int dayMinutes, int yearHours) {
    dayLimit_->setValue(dayMinutes);
    yearLimit_->setValue(yearHours);
}

void ShadowCompliancePage::Recompute() {
    AppSettings& settings = session_.Settings();
    // Stored even while there is no finished result, so a limit set early is kept.
    settings.NachweisTagesgrenze = dayLimit_->value();
    settings.NachweisJahresgrenze = yearLimit_->value();
    if (!result_ || result_->Stage != StatisticsStage::Done) return;
    // The limits are compared in seconds: 30 minutes become 1800 and 30 hours become 108000.
    compliance_ = ShadowCompliance::Compute(
        *result_, {qint64(dayLimit_->value()) * 60, qint64(yearLimit_->value()) * 3600});
    Refill();
}

// FillYears goes first because it may change year_, by which Refill picks its data.
void ShadowCompliancePage::SetReceptor(int index) {
    receptor_ = index;
    FillYears();
    Refill();
}

void ShadowCompliancePage::SetYear(int year) {
    // Choosing the year already shown would only rebuild the same table and charts.
    if (year == year_) return;
    year_ = year;
    Refill();
}

void ShadowCompliancePage::FillYears() {
    // Clearing and filling the box would otherwise send currentIndexChanged and, through SetYear,
    // redraw the page from a half-filled list.
    QSignalBlocker block(years_);
    years_->clear();
    if (receptor_ < 0 || size_t(receptor_) >= compliance_.Receptors.size()) return;
    const ReceptorCompliance& r = compliance_.Receptors[size_t(receptor_)];
    for (const ShadowYear& y : r.Years) years_->addItem(QString::number(y.Year), y.Year);
    // Keeps the chosen year if this receptor has it, else takes the last entry. Without entries
    // the index becomes -1 and year_ becomes 0.
    int index = years_->findData(year_);
    if (index < 0) index = years_->count() - 1;
    years_->setCurrentIndex(index);
    year_ = index >= 0 ? years_->itemData(index).toInt() : 0;
}

void ShadowCompliancePage::Refill() {
    if (receptor_ < 0 || size_t(receptor_) >= compliance_.Receptors.size()) {
        summary_->clear();
        days_->setRowCount(0);
        return;
    }
    // The receptor may have been chosen before there was a result; the years could not be listed
    // then and are caught up on here.
    if (years_->count() == 0) FillYears();
    const ReceptorCompliance& r = compliance_.Receptors[size_t(receptor_)];
    // These stay at zero when the receptor has no entry for the year.
    qint64 seconds = 0;
    qint64 overDays = 0;
    bool over = false;
    for (const ShadowYear& y : r.Years)
        if (y.Year == year_) {
            seconds = y.Seconds;
            over = y.OverLimit;
        }
    // Counts the days above the daily limit, in the shown year only.
    for (const ShadowDay& d : r.Days) overDays += d.Date.year() == year_ && d.OverLimit ? 1 : 0;
    // Each arg fills the lowest placeholder still open, so the order of the calls is fixed by the
    // text: receptor, year, shadow time, yearly limit, days over the limit, daily limit.
    summary_->setText(
        texts_.Lookup(QStringLiteral("strSummary"))
            .arg(texts_.Lookup(QStringLiteral("str_IO")) + u' ' + QString::number(r.IO))
            .arg(year_)
            .arg(StatisticsDuration::Format(seconds))
            .arg(StatisticsDuration::Format(compliance_.Limits.YearSeconds))
            .arg(overDays)
            .arg(StatisticsDuration::Format(compliance_.Limits.DaySeconds)));
    // Red as soon as the year or a single day is over its limit, otherwise green. The shade is
    // then adapted to the window's background.
    const QColor verdict = over || overDays > 0 ? QColor(200, 30, 30) : QColor(0, 110, 0);
    summary_->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(Contrast::KeepHue(verdict, palette().color(QPalette::Window)).name()));
    FillTable(r);
    FillCharts(r);
}

// Starts from an empty table on each call. The cells must follow the order of the four headers set
// in the constructor.
void ShadowCompliancePage::FillTable(const ReceptorCompliance& r) {
    days_->setRowCount(0);
    const QString yes = reportTexts_.Lookup(QStringLiteral("strYes"));
    const QString no = reportTexts_.Lookup(QStringLiteral("strNo"));
    for (const ShadowDay& d : r.Days) {
        if (d.Date.year() != year_) continue;
        const int row = days_->rowCount();
        days_->insertRow(row);
        // DayCounterMax is optional; a day without it shows a dash.
        const QStringList cells = {
            Formats::FormatDate(d.Date), StatisticsDuration::Format(d.Seconds),
            d.DayCounterMax ? StatisticsDuration::Format(*d.DayCounterMax) : QStringLiteral("-"),
            d.OverLimit ? yes : no};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (d.OverLimit) item->setBackground(OverFill);
            days_->setItem(row, c, item);
        }
    }
    // The table gets exactly the room its columns need, plus a frame on either side and the scroll
    // bar, whether that is visible or not. Columns of 300, a frame of 1 and a bar of 16 give 318.
    const int needed = ColumnFit::FitColumns(days_);
    days_->setFixedWidth(needed + 2 * days_->frameWidth() +
                         days_->verticalScrollBar()->sizeHint().width());
}

void ShadowCompliancePage::FillCharts(const ReceptorCompliance& r) {
    const int daysInYear = QDate(year_, 1, 1).daysInYear();
    // The first chart counts minutes, the second hours, so the limits are converted from seconds
    // to match.
    const double dayLimit = double(compliance_.Limits.DaySeconds) / 60;
    const double yearLimit = double(compliance_.Limits.YearSeconds) / 3600;

    QChart* dayChart = ChartParts::NewChart(reportTexts_.Lookup(QStringLiteral("strChartDays")));
    // A colour belongs to a whole bar set, so the days are split into two. Each day has its
    // minutes in one set and 0 in the other, and stacking them gives one bar of the right height.
    auto* within = new QBarSet(reportTexts_.Lookup(QStringLiteral("strWithin")));
    auto* over = new QBarSet(reportTexts_.Lookup(QStringLiteral("strOverLimit")));
    within->setColor(Within);
    within->setBorderColor(Within);
    over->setColor(Over);
    over->setBorderColor(Over);
    QList<qreal> withinValues(daysInYear, 0.0);
    QList<qreal> overValues(daysInYear, 0.0);
    double highest = 0;
    for (const ShadowDay& d : r.Days) {
        if (d.Date.year() != year_) continue;
        // The lists are indexed from 0: 1 January goes to index 0, and 1 March of a common year,
        // day 60, to index 59.
        const double minutes = double(d.Seconds) / 60;
        (d.OverLimit ? overValues : withinValues)[d.Date.dayOfYear() - 1] = minutes;
        highest = std::max(highest, minutes);
    }
    within->append(withinValues);
    over->append(overValues);
    auto* bars = new QStackedBarSeries;
    bars->append(within);
    bars->append(over);
    // Full width, so that neighbouring days touch. The bar of day n covers n - 0.5 to n + 0.5,
    // which is why the axis and the limit line begin at -0.5.
    bars->setBarWidth(1.0);
    dayChart->addSeries(bars);
    const QString limitName = reportTexts_.Lookup(QStringLiteral("strLimit"));
    QLineSeries* dayLine = LimitLine(year_, dayLimit, limitName);
    dayChart->addSeries(dayLine);
    QCategoryAxis* dayX = MonthAxis();
    // Takes the limit into account too, so its line is in the picture even when all days are far
    // below.
    QValueAxis* dayY = ChartParts::ValueAxis(highest, dayLimit);
    dayChart->addAxis(dayX, Qt::AlignBottom);
    dayChart->addAxis(dayY, Qt::AlignLeft);
    // Bars and limit line must share both axes, or the line would not lie at its value.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(dayLine)}) {
        s->attachAxis(dayX);
        s->attachAxis(dayY);
    }
    ChartParts::Replace(dayView_, dayChart);

    QChart* yearChart = ChartParts::NewChart(reportTexts_.Lookup(QStringLiteral("strChartYear")));
    // The running total as a step line: level up to a day, then straight up at that day's left
    // edge. If 5 January brings it to 2 hours, the points are (3.5, 0) and (3.5, 2), and the next
    // step starts from 2.
    auto* total = new QLineSeries;
    total->setName(QString::number(year_));
    total->append(-0.5, 0);
    double sum = 0;
    for (const RunningTotal& point : r.RunningTotals(year_)) {
        const double x = point.Date.dayOfYear() - 1;
        total->append(x - 0.5, sum);
        // point.Seconds is already the total up to that day, so it replaces the sum and is not
        // added.
        sum = double(point.Seconds) / 3600;
        total->append(x - 0.5, sum);
    }
    // Carries the last total on to the end of the year.
    total->append(daysInYear - 0.5, sum);
    // Coloured only now, as the final total decides; a total equal to the limit still counts as
    // within.
    total->setPen(QPen(sum > yearLimit ? Over : Within, 2));
    yearChart->addSeries(total);
    QLineSeries* yearLine = LimitLine(year_, yearLimit, limitName);
    yearChart->addSeries(yearLine);
    QCategoryAxis* yearX = MonthAxis();
    QValueAxis* yearY = ChartParts::ValueAxis(sum, yearLimit);
    yearChart->addAxis(yearX, Qt::AlignBottom);
    yearChart->addAxis(yearY, Qt::AlignLeft);
    for (QLineSeries* s : {total, yearLine}) {
        s->attachAxis(yearX);
        s->attachAxis(yearY);
    }
    ChartParts::Replace(yearView_, yearChart);
    // The labels follow the width of the plot.
    for (QChart* chart : {dayChart, yearChart})
        connect(chart, &QChart::plotAreaChanged, this, [this] { LabelMonths(); });
    // Labels the new charts at once; later calls come from plotAreaChanged. New labels can change
    // the plot area and so lead back here, which ends because ChartParts::LabelMonths leaves
    // unchanged labels alone. The connections go when Replace deletes the chart.
    LabelMonths();
}

// Works on whatever charts the views hold at the time, so it needs no reference to a chart that
// may since have been replaced.
void ShadowCompliancePage::LabelMonths() {
    for (QChartView* view : {dayView_, yearView_}) {
        QChart* chart = view->chart();
        if (!chart) continue;
        // Until the chart is laid out, the view less the room of the value axis.
        const double width = chart->plotArea().width() > 1 ? chart->plotArea().width()
                                                           : std::max(view->width() - 70, 1);
        // The cast picks out the month axis and skips horizontal axes of other kinds.
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
            if (auto* months = qobject_cast<QCategoryAxis*>(axis))
                ChartParts::LabelMonths(months, year_, session_.Language(), width);
    }
}

// Without a result the period is left empty.
StatisticsReportInfo ShadowCompliancePage::ReportInfo() const {
    return StatisticsReportInfo::For(session_.Identity(), result_ ? result_->Period : QString(),
                                     session_.Language());
}

// Reads the result and compliance_ only when the function is called, so the report has the limits
// in force at that moment. The page must still exist then. Without a result it returns false,
// which leads to the message for a failed write.
ReportExport::Writer ShadowCompliancePage::Writer(bool pdf) const {
    return [this, pdf](const QString& path) {
        if (!result_) return false;
        return pdf ? CompliancePdf::WriteShadow(path, *result_, compliance_, ReportInfo())
                   : ComplianceCsv::WriteShadow(path, *result_, compliance_, ReportInfo());
    };
}

// Exported follows only a successful write.
bool ShadowCompliancePage::Save(bool pdf, const QString& path) {
    if (!ReportExport::Write(this, texts_, path, Writer(pdf))) return false;
    Q_EMIT Exported(path);
    return true;
}

// Cancelling the dialog gives an empty path and writes nothing.
void ShadowCompliancePage::AskAndSave(bool pdf) {
    const QString path = ReportExport::Ask(this, texts_, pdf, fileName_);
    if (!path.isEmpty()) Save(pdf, path);
}

// For a path that is already known: no dialog asks for it, but a failed write is still reported to
// the user.
bool ShadowCompliancePage::ExportPdf(const QString& path) {
    return Save(true, path);
}

bool ShadowCompliancePage::ExportCsv(const QString& path) {
    return Save(false, path);
}
