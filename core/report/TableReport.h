#pragma once
// The report engine: a table with a page header, a column header repeated on every page, one
// framed line per row that grows with its text, and a footer with the company line and
// "page/pages". Both printed reports (the log, the operating log) are such a table.
//
// Two passes: pagination measures every row once and keeps only where each page starts (a
// year of log is tens of thousands of pages, a few hundred kilobytes of page starts); a page
// is laid out again when it is drawn. Pagination can run in steps, so a preview shows its
// first page long before the last one is known.
#include <QHash>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/report/ReportPage.h"

class StopRequest;
class QFont;
class QFontMetricsF;

// A text of the page header: from `x` (report units right of the left margin), `width` wide
// (0: to the right margin), in `font`, with alignment flags; Qt::TextWordWrap lets it grow.
struct ReportHeaderText {
    double x = 0;
    double width = 0;
    QString text;
    ReportFont font = ReportFont::Text;
    int flags = 0;
};
using ReportHeaderLine = std::vector<ReportHeaderText>;

struct ReportTableColumn {
    QString header;
    double width = 0;      // report units
    int flags = 0;         // alignment of the cells
    int headerFlags = -1;  // alignment of the header cell; -1: as the cells
};

// What every page shows besides the rows.
struct TableReportFrame {
    bool landscape = false;  // A4 landscape, else A4 portrait
    std::vector<ReportHeaderLine> header;
    bool ruleBelowHeader = false;   // a rule under the page header
    bool ruleAboveColumns = false;  // a full-width rule on top of the column header
    std::vector<ReportTableColumn> columns;
    double rowHeight = 14.4;  // least height of the column header and of a line
    QString companyLine;      // left in the footer
};

// The rows of a table report: their count and the cell texts of one row.
class TableReportRows {
public:
    virtual ~TableReportRows() = default;
    virtual qsizetype Count() const = 0;
    // One text per column of the frame.
    virtual void Cells(qsizetype row, std::vector<QString>& cells) const = 0;
};

class TableReport {
public:
    // Page geometry in report units: A4 with 10 mm left and right, 5 mm top and bottom.
    static constexpr double UnitsPerMm = 96.0 / 25.4;
    static constexpr double MarginSide = 10 * UnitsPerMm;
    static constexpr double MarginTopBottom = 5 * UnitsPerMm;
    static constexpr double TextPaddingX = 2;
    static constexpr double TextPaddingY = 1;

    TableReport(TableReportFrame frame, std::unique_ptr<TableReportRows> rows);
    ~TableReport();
    TableReport(const TableReport&) = delete;
    TableReport& operator=(const TableReport&) = delete;

    const TableReportFrame& Frame() const { return frame_; }
    QSizeF PageSize() const;
    qsizetype RowCount() const { return rowCount_; }

    // First pass, in steps: lays out up to `maxRows` further rows. Returns IsPaginated().
    bool PaginateStep(qsizetype maxRows);
    // Lays out rows until `pages` pages are complete or all rows are laid out.
    void PaginateUpTo(qsizetype pages);
    // The whole first pass; false when a stop was requested. `progress` gets rows laid out.
    bool Paginate(const StopRequest* stop = nullptr,
                  const std::function<void(qsizetype rows)>& progress = {});
    bool IsPaginated() const { return paginated_; }
    qsizetype RowsLaidOut() const { return nextRow_; }
    // Pages whose rows are all known; the page count once paginated.
    qsizetype KnownPages() const;
    qsizetype PageCount() const { return paginated_ ? KnownPages() : -1; }
    // First row and row count of a known page.
    qsizetype PageFirstRow(qsizetype page) const { return pageStarts_[size_t(page)]; }
    qsizetype PageRowCount(qsizetype page) const;

    // Second pass: the items of one known page. Before pagination is complete the footer shows
    // the page count as "?".
    ReportPage Page(qsizetype page) const;

    // Height of a row (its tallest cell), not more than one page body.
    double RowHeight(qsizetype row) const;
    double BodyTop() const { return bodyTop_; }
    double BodyBottom() const { return bodyBottom_; }
    double HeaderHeight() const { return headerHeight_; }

private:
    class Measure;
    void LayOutFrame();
    double TextHeight(const QString& text, ReportFont font, double width) const;

    TableReportFrame frame_;
    std::unique_ptr<TableReportRows> rows_;
    std::unique_ptr<Measure> measure_;
    qsizetype rowCount_ = 0;
    double headerHeight_ = 0;
    double columnHeaderTop_ = 0;
    double columnHeaderHeight_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double footerTop_ = 0;
    std::vector<double> lineHeights_;  // page header lines
    std::vector<double> columnX_;      // left edge of each column
    // Pagination state.
    std::vector<qsizetype> pageStarts_;
    qsizetype nextRow_ = 0;
    double nextY_ = 0;
    bool paginated_ = false;
    mutable std::vector<QString> cells_;
};
