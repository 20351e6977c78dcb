/*
 * Lays out the shadow and downtime reports as A4 pages and writes them as PDF. Write runs the same
 * layout function twice: first through a Pages object without a painter, which only counts pages,
 * then through one that paints and can print the total in each footer. Pages keeps the current
 * height y_ and the page number, and its methods move both in either run but draw only with a
 * painter. The finished PDF goes through SafeFile and is committed only after the painter has
 * ended.
 */
#include "core/report/CompliancePdf.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>

#include "core/app/Formats.h"
#include "core/files/SafeFile.h"
#include "core/report/ComplianceChartPainter.h"
#include "core/report/ReportFonts.h"
#include "core/report/TableHeaderFit.h"
#include "core/statistics/DowntimeTimeline.h"
#include "core/statistics/ShadowCompliance.h"
#include "core/statistics/StatisticsDuration.h"

namespace CompliancePdf {

namespace {

const QColor HeaderFill(230, 230, 230);
const QColor OverFill(255, 216, 213);

// `width` is the wish of the report; Table replaces it with the fitted width before anything is
// drawn.
struct TableColumn {
    QString caption;
    double width;  // points
    Qt::Alignment alignment;
};

// `over` gives the whole row a coloured background; it does not change the cells.
struct TableRow {
    QStringList cells;
    bool over = false;
};

// Lays out the report in points on A4 pages. Run once without a painter to count the pages,
// then with one to paint; both runs break pages at the same places.
class Pages {
public:
    static constexpr double Width = 595;
    static constexpr double Height = 842;
    static constexpr double Margin = 40;
    static constexpr double RowHeight = 12;

    // Writer and painter are both null in the counting run and both set in the painting run.
    // `info` is kept as a reference and must outlive the object.
    Pages(QPdfWriter* writer, QPainter* painter, const StatisticsReportInfo& info, int total)
        : writer_(writer), painter_(painter), info_(info), total_(total) {}

    int Count() const { return page_; }
    double Left() const { return Margin; }
    double ContentWidth() const { return Width - 2 * Margin; }

    // Starts a new page when the block would reach into the space above the footer. Content may go
    // down to 842 - 40 - 14 = 788, so a row of 12 points at 780 moves to the next page while one
    // at 776 still fits.
    void Need(double height) {
        if (y_ + height > Height - Margin - 14) Break();
    }
    // The footer belongs to the page being left, so it is drawn before the new page begins. The
    // page number also rises without a painter, which is what the counting run is for.
    void Break() {
        Footer();
        if (painter_) writer_->newPage();
        ++page_;
        y_ = Margin;
    }
    // The last page is not followed by a Break, so its footer has to be drawn here.
    void Finish() { Footer(); }
    // Does not break the page itself; the next block that asks for room does.
    void Space(double height) { y_ += height; }

    void Text(const QString& text, double size, bool bold = false,
              const QColor& colour = Qt::black) {
        // The height depends on the font size alone and not on the painter, so the counting run
        // advances by the same amount. A size of 15 takes 24 points.
        const double height = size * 1.6;
        Need(height);
        if (painter_) {
            QFont font = painter_->font();
            font.setPointSizeF(size);
            font.setBold(bold);
            painter_->setFont(font);
            painter_->setPen(colour);
            painter_->drawText(QRectF(Left(), y_, ContentWidth(), height),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        }
        y_ += height;
    }

    // A label and its value on one line.
    void Field(const QString& label, const QString& value) {
        Need(RowHeight);
        if (painter_) {
            QFont font = painter_->font();
            font.setPointSizeF(8.5);
            font.setBold(false);
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(Left(), y_, 120, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                               label + u':');
            painter_->drawText(QRectF(Left() + 120, y_, ContentWidth() - 120, RowHeight),
                               Qt::AlignLeft | Qt::AlignVCenter, value);
        }
        y_ += RowHeight;
    }

    // A table whose header repeats on every page it runs over. The header may widen a column
    // so that its caption stands in whole words; the rows then use the same widths.
    void Table(std::vector<TableColumn> columns, const std::vector<TableRow>& rows) {
        // Fitted from the full set of rows before the first is drawn, so the columns keep their
        // widths on every page of the table.
        const HeaderFit fit = FitHeader(columns, rows);
        for (size_t i = 0; i < columns.size(); ++i) columns[i].width = fit.widths[i];
        // Asks for room for the header and one row together, so a header does not stand alone at
        // the foot of a page.
        Need(fit.height + RowHeight);
        Header(columns, fit);
        for (const TableRow& row : rows) {
            // The same bound as in Need, tested here because the header has to be repeated after
            // the break.
            if (y_ + RowHeight > Height - Margin - 14) {
                Break();
                Header(columns, fit);
            }
            Row(columns, row.cells, row.over);
        }
    }

    // A chart of `height` points painted by `paint` into its rectangle.
    void Chart(double height, const std::function<void(QPainter&, const QRectF&)>& paint) {
        // The chart is kept on one page. `paint` is called before this method returns and only
        // when painting, so it may capture locals by reference but must not change anything the
        // layout depends on.
        Need(height);
        if (painter_) paint(*painter_, QRectF(Left(), y_, ContentWidth(), height));
        y_ += height;
    }

private:
    // The fit of the captions together with the height of the header row that results from it.
    struct HeaderFit : TableHeaderFit {
        double height = RowHeight;
    };
    static HeaderFit FitHeader(const std::vector<TableColumn>& columns,
                               const std::vector<TableRow>& rows) {
        // Report fonts are sized in sub-units of 1/96 inch; these pages measure in points.
        constexpr double pointsPerPixel = 72.0 / (96.0 * ReportFonts::SubUnits);
        // Must stay at the size Row paints with, or the measured contents no longer match the
        // printed cells.
        const QFontMetricsF cellMetrics(ReportFonts::Font(7.5, false));
        std::vector<TableHeaderFit::Column> fitted;
        for (size_t i = 0; i < columns.size(); ++i) {
            // The widest cell of the column, in points. Rows with fewer cells are passed over, and
            // the 6 points added below are the 3 that Row keeps free on either side.
            double content = 0;
            for (const TableRow& row : rows)
                if (qsizetype(i) < row.cells.size())
                    content =
                        std::max(content, cellMetrics.horizontalAdvance(row.cells[qsizetype(i)]) *
                                              pointsPerPixel);
            fitted.push_back({columns[i].caption, columns[i].width, content + 6});
        }
        HeaderFit fit;
        // Assigns only the base part, so `height` keeps its own default until it is set below.
        static_cast<TableHeaderFit&>(fit) =
            TableHeaderFit::Of(fitted, 3, [](const QString& text, double points) {
                // Measures with the report font and not with a painter, which the counting run
                // does not have. Both runs therefore get the same widths and line breaks, and with
                // them the same page breaks.
                return QFontMetricsF(ReportFonts::Font(points, true)).horizontalAdvance(text) *
                       pointsPerPixel;
            });
        size_t most = 1;
        for (const QStringList& lines : fit.lines) most = std::max<size_t>(most, lines.size());
        // The caption with the most lines sets the height, at 1.2 times the font size per line
        // plus 4 points. Two lines at 7 points give 20.8; a single line at 6 points would give
        // 11.2 and is raised to the row height of 12.
        fit.height = std::max(RowHeight, double(most) * fit.points * 1.2 + 4);
        return fit;
    }

    void Header(const std::vector<TableColumn>& columns, const HeaderFit& fit) {
        if (painter_) {
            double x = Left();
            double width = 0;
            for (const TableColumn& c : columns) width += c.width;
            painter_->fillRect(QRectF(x, y_, width, fit.height), HeaderFill);
            QFont font = painter_->font();
            font.setPointSizeF(fit.points);
            font.setBold(true);
            painter_->setFont(font);
            painter_->setPen(QPen(QColor(170, 170, 170), 0.4));
            painter_->drawLine(QPointF(x, y_ + fit.height), QPointF(x + width, y_ + fit.height));
            painter_->setPen(Qt::black);
            const double lineHeight = fit.points * 1.2;
            for (size_t i = 0; i < columns.size(); ++i) {
                const QStringList& lines = fit.lines[i];
                // Captions with fewer lines are centred in the height: one line of 8.4 points in a
                // header of 20.8 starts 6.2 points down.
                double top = y_ + (fit.height - double(lines.size()) * lineHeight) / 2;
                for (const QString& line : lines) {
                    // The side margin is narrower than the 3 points of the rows, and text that is
                    // slightly too wide runs over it instead of being cut off.
                    painter_->drawText(QRectF(x + 1.5, top, columns[i].width - 3, lineHeight),
                                       columns[i].alignment | Qt::AlignVCenter | Qt::TextDontClip,
                                       line);
                    top += lineHeight;
                }
                x += columns[i].width;
            }
        }
        // Stands outside the painter test, as in the other drawing methods, so that counting and
        // painting stay in step.
        y_ += fit.height;
    }

    void Row(const std::vector<TableColumn>& columns, const QStringList& cells, bool over) {
        if (painter_) {
            double x = Left();
            double width = 0;
            for (const TableColumn& c : columns) width += c.width;
            // Filled before the line and the texts, which would otherwise be covered.
            if (over) painter_->fillRect(QRectF(x, y_, width, RowHeight), OverFill);
            QFont font = painter_->font();
            font.setPointSizeF(7.5);
            font.setBold(false);
            painter_->setFont(font);
            painter_->setPen(QPen(QColor(170, 170, 170), 0.4));
            painter_->drawLine(QPointF(x, y_ + RowHeight), QPointF(x + width, y_ + RowHeight));
            painter_->setPen(Qt::black);
            for (size_t i = 0; i < columns.size(); ++i) {
                // A row with too few cells leaves its last columns blank.
                const QString text = qsizetype(i) < cells.size() ? cells[qsizetype(i)] : QString();
                const QRectF box(x + 3, y_, columns[i].width - 6, RowHeight);
                // Text too long for its column ends in an ellipsis. The width for that is wanted
                // in device pixels, hence the conversion from points; at the 72 dpi set in Write
                // both numbers are the same.
                painter_->drawText(
                    box, columns[i].alignment | Qt::AlignVCenter,
                    painter_->fontMetrics().elidedText(
                        text, Qt::ElideRight,
                        int(box.width() * painter_->device()->logicalDpiX() / 72.0)));
                x += columns[i].width;
            }
        }
        y_ += RowHeight;
    }

    // Draws inside the bottom margin, from 806 down, and so stays clear of the content, which ends
    // at 788. It leaves y_ alone because it takes no room from the page content.
    void Footer() {
        if (!painter_) return;
        QFont font = painter_->font();
        font.setPointSizeF(7);
        font.setBold(false);
        painter_->setFont(font);
        painter_->setPen(QColor(90, 90, 90));
        const QRectF box(Left(), Height - Margin + 4, ContentWidth(), 10);
        painter_->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                           info_.ModuleName + QStringLiteral("  ") + info_.Period);
        painter_->drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                           info_.Text("strPage").arg(page_).arg(total_));
    }

    QPdfWriter* writer_;
    QPainter* painter_;
    const StatisticsReportInfo& info_;
    int total_;
    int page_ = 1;
    // Top of the next block, measured in points from the upper edge of the sheet.
    double y_ = Margin;
};

void Head(Pages& pages, const StatisticsReportInfo& info, const char* titleKey) {
    pages.Text(info.Text(titleKey), 15, true);
    pages.Space(4);
    pages.Field(info.Text("strModule"), info.ModuleName);
    pages.Field(info.Text("strLocation"), info.Location);
    pages.Field(info.Text("strPeriod"), info.Period);
    // Without a valid creation time the moment of writing is printed.
    const QDateTime created = info.Created.isValid() ? info.Created : QDateTime::currentDateTime();
    // The time is passed as whole seconds since midnight, so 10:15:30.900 becomes 36930 and the
    // fraction is dropped.
    pages.Field(info.Text("strCreated"),
                Formats::FormatDate(created.date()) + u' ' +
                    Formats::FormatTime(created.time().msecsSinceStartOfDay() / 1000));
}

QString YesNo(const StatisticsReportInfo& info, bool yes) {
    return info.Text(yes ? "strYes" : "strNo");
}

void ShadowReport(Pages& pages, const ShadowResult& result, const ShadowCompliance& compliance,
                  const StatisticsReportInfo& info) {
    Head(pages, info, "strTitleShadow");
    pages.Field(info.Text("strDayLimit"), StatisticsDuration::Format(compliance.Limits.DaySeconds));
    pages.Field(info.Text("strYearLimit"),
                StatisticsDuration::Format(compliance.Limits.YearSeconds));
    pages.Space(6);
    qint64 overDays = 0;
    qint64 overYears = 0;
    // The sums over all receptors are needed for the summary line, which comes before the tables.
    // Days are already counted per receptor, while the years are counted here from their flags.
    for (const ReceptorCompliance& r : compliance.Receptors) {
        overDays += r.OverLimitDays;
        for (const ShadowYear& y : r.Years) overYears += y.OverLimit ? 1 : 0;
    }
    // Having no receptors is reported as its own case, since the message that the limits are kept
    // would claim more than the data shows.
    if (compliance.Receptors.empty())
        pages.Text(info.Text("strNoShadow"), 9, true);
    else if (overDays == 0 && overYears == 0)
        pages.Text(info.Text("strSummaryOk"), 9, true, QColor(0, 110, 0));
    else
        pages.Text(info.Text("strSummaryOver").arg(overDays).arg(overYears), 9, true,
                   QColor(200, 30, 30));
    if (result.Skipped > 0) pages.Text(info.Text("strSkippedShadow").arg(result.Skipped), 8);
    pages.Space(6);

    if (!compliance.Receptors.empty()) {
        pages.Text(info.Text("strYearsTable"), 10, true);
        const std::vector<TableColumn> columns = {
            {info.Text("strReceptor"), 60, Qt::AlignLeft},
            {info.Text("strYear"), 60, Qt::AlignHCenter},
            {info.Text("strShadow"), 90, Qt::AlignHCenter},
            {info.Text("strSeconds"), 80, Qt::AlignRight},
            {info.Text("strOverLimit"), 80, Qt::AlignHCenter},
        };
        std::vector<TableRow> rows;
        // One table for all receptors, so the years can be compared before the detail pages begin.
        for (const ReceptorCompliance& r : compliance.Receptors)
            for (const ShadowYear& y : r.Years)
                rows.push_back({{QString::number(r.IO), QString::number(y.Year),
                                 StatisticsDuration::Format(y.Seconds), QString::number(y.Seconds),
                                 YesNo(info, y.OverLimit)},
                                y.OverLimit});
        pages.Table(columns, rows);
    }

    const std::vector<TableColumn> dayColumns = {
        {info.Text("strDate"), 80, Qt::AlignHCenter},
        {info.Text("strShadow"), 90, Qt::AlignHCenter},
        {info.Text("strSeconds"), 70, Qt::AlignRight},
        {info.Text("strDayCounterMax"), 100, Qt::AlignHCenter},
        {info.Text("strOverLimit"), 80, Qt::AlignHCenter},
    };
    // Each receptor and year starts on a new page with its two charts, followed by the day table.
    // Heading, charts and gaps end at about 409 points, which leaves room for 30 day rows on that
    // page under a header of one line; further rows run on to the next page.
    for (const ReceptorCompliance& r : compliance.Receptors) {
        for (const ShadowYear& year : r.Years) {
            pages.Break();
            pages.Text(info.Text("strReceptor") + u' ' + QString::number(r.IO) +
                           QStringLiteral("  ") + QString::number(year.Year) +
                           QStringLiteral(":  ") + StatisticsDuration::Format(year.Seconds),
                       12, true, year.OverLimit ? QColor(200, 30, 30) : Qt::black);
            pages.Chart(170, [&](QPainter& p, const QRectF& rect) {
                ComplianceChartPainter::DayBars(p, rect, r, year.Year, compliance.Limits, info);
            });
            pages.Space(6);
            pages.Chart(150, [&](QPainter& p, const QRectF& rect) {
                ComplianceChartPainter::YearTotal(p, rect, r, year.Year, compliance.Limits, info);
            });
            pages.Space(8);
            pages.Text(info.Text("strDaysTable"), 10, true);
            std::vector<TableRow> rows;
            for (const ShadowDay& d : r.Days) {
                // The list holds the days of all years of the receptor, while this table shows
                // just one.
                if (d.Date.year() != year.Year) continue;
                rows.push_back({{Formats::FormatDate(d.Date), StatisticsDuration::Format(d.Seconds),
                                 QString::number(d.Seconds),
                                 d.DayCounterMax ? StatisticsDuration::Format(*d.DayCounterMax)
                                                 : QStringLiteral("-"),
                                 YesNo(info, d.OverLimit)},
                                d.OverLimit});
            }
            pages.Table(dayColumns, rows);
        }
    }
}

void DowntimeReport(Pages& pages, const DowntimeResult& result, const StatisticsReportInfo& info) {
    Head(pages, info, "strTitleDowntime");
    pages.Space(6);
    if (result.Lists.empty()) pages.Text(info.Text("strNoDowntime"), 9, true);
    if (result.Skipped > 0) pages.Text(info.Text("strSkippedDowntime").arg(result.Skipped), 8);
    // Nothing below makes sense without a turbine; a note on skipped records has been printed by
    // then.
    if (result.Lists.empty()) return;
    std::vector<TableColumn> columns = {{info.Text("strTurbine"), 34, Qt::AlignLeft},
                                        {info.Text("strGesamt"), 54, Qt::AlignHCenter}};
    // The captions and the cells further down must go through the same causes in the same order,
    // because cells find their column by position.
    for (int c = 0; c < CauseColumnCount; ++c)
        columns.push_back(
            {info.Texts.Lookup(QStringLiteral("strCause_%1").arg(c)), 52, Qt::AlignHCenter});
    columns.push_back({info.Text("strUnsicher"), 43, Qt::AlignRight});
    std::vector<TableRow> rows;
    for (const DowntimeList& liste : result.Lists) {
        QStringList cells = {QString::number(liste.WEA),
                             StatisticsDuration::Cell(liste.Total.Gesamt)};
        for (int c = 0; c < CauseColumnCount; ++c)
            cells << StatisticsDuration::Cell(
                DowntimeTimeline::CauseSeconds(liste.Total, StopCause(c)));
        cells << (liste.Total.Unsicher ? QString::number(liste.Total.Unsicher)
                                       : QStringLiteral("-"));
        rows.push_back({cells, false});
    }
    // One span for all turbines, so every time line has the same date axis and stops can be
    // compared between them.
    const DowntimeTimeline::TimelineSpan span = DowntimeTimeline::Span(result);
    pages.Space(4);
    pages.Table(columns, rows);
    pages.Space(10);
    pages.Chart(220, [&](QPainter& p, const QRectF& rect) {
        ComplianceChartPainter::CauseBars(p, rect, result, info);
    });
    for (const DowntimeList& liste : result.Lists) {
        pages.Space(10);
        // Keeps the heading and its chart together: the heading takes 16 points and the chart 150,
        // so 170 covers both and no break can fall between them.
        pages.Need(170);
        pages.Text(info.Text("strTurbine") + u' ' + QString::number(liste.WEA), 10, true);
        // The chart function captures this by reference, which holds because Chart calls it before
        // the loop moves on.
        const std::vector<StopInterval> stops = DowntimeTimeline::Of(liste);
        pages.Chart(150, [&](QPainter& p, const QRectF& rect) {
            ComplianceChartPainter::Timeline(p, rect, stops, span.From, span.To, info);
        });
    }
}

// `layout` is run twice and must place the same blocks each time, or the page total in the footers
// would not match the pages. `titleKey` only sets the document title; the heading on the page
// comes from the layout.
bool Write(const QString& path, const StatisticsReportInfo& info, const char* titleKey,
           QString* error, const std::function<void(Pages&)>& layout) {
    // The total of 0 is not printed, since the footer draws nothing without a painter.
    Pages counting(nullptr, nullptr, info, 0);
    layout(counting);
    const int total = counting.Count();

    SafeFile file(path);
    // Reads the error text at the moment of failure, so it serves opening, painting and committing
    // alike. The caller may pass null when it does not want the reason.
    auto failed = [&] {
        if (error) *error = file.ErrorString();
        return false;
    };
    if (!file.Open()) return failed();
    {
        // The writer lives in its own block, so it is gone before the file is committed below.
        QPdfWriter writer(file.Device());
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With no page margins and 72 dots per inch, one painter unit is one point counted from
        // the corner of the sheet. All measures in Pages rely on this, including its own margin.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        writer.setTitle(info.Text(titleKey));
        writer.setCreator(QStringLiteral("Orvane 4"));
        QPainter painter;
        if (!painter.begin(&writer)) return failed();  // the file is left as it was
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font(ReportFonts::Family());
        // Only a starting font. The methods of Pages copy it and set size and weight themselves,
        // so what carries through the report is the family.
        font.setPointSizeF(9);
        painter.setFont(font);
        Pages pages(&writer, &painter, info, total);
        layout(pages);
        // The last footer needs the painter still active, so this comes before end().
        pages.Finish();
        painter.end();
    }
    // The error text is filled in only when the commit fails; the result is then false.
    return file.Commit() || failed();
}

}  // namespace

bool WriteShadow(const QString& path, const ShadowResult& result,
                 const ShadowCompliance& compliance, const StatisticsReportInfo& info,
                 QString* error) {
    // The arguments are captured by reference, which is enough because both layout runs finish
    // before Write returns.
    return Write(path, info, "strTitleShadow", error,
                 [&](Pages& pages) { ShadowReport(pages, result, compliance, info); });
}

bool WriteDowntime(const QString& path, const DowntimeResult& result,
                   const StatisticsReportInfo& info, QString* error) {
    return Write(path, info, "strTitleDowntime", error,
                 [&](Pages& pages) { DowntimeReport(pages, result, info); });
}

}  // namespace CompliancePdf
