/*
 * Lays a table out on A4 pages and hands out one page at a time as a list of boxes. The
 * constructor fixes the frame once: header lines, column header, body and footer. Pagination then
 * walks the rows in blocks, measures each and notes only where pages start, so rows are fetched
 * again when a page is built. Page takes its heights from the same RowHeight as pagination, which
 * keeps breaks and drawing in agreement. Const calls also write the shared cell buffer and text
 * cache, so calls on one report must not overlap.
 */
#include "core/report/TableReport.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <algorithm>

#include "core/app/StopRequest.h"
#include "core/report/ReportFonts.h"

// Text measures in report units. Most cells hold one short line: their width is the sum of
// the characters' advances (the report fonts do not kern), so only a text that may not fit
// is measured with line breaking, and those (mostly the few event texts) are remembered.
class TableReport::Measure {
public:
    Measure() {
        for (int f = 0; f < 3; ++f) {
            const auto font = ReportFont(f);
            fonts_[size_t(f)] =
                ReportFonts::Font(font == ReportFont::HeaderBold ? 7 : 8, font != ReportFont::Text);
            metrics_[size_t(f)] = std::make_unique<QFontMetricsF>(fonts_[size_t(f)]);
            auto& advances = latin1_[size_t(f)];
            for (int c = 0; c < 256; ++c)
                advances[size_t(c)] =
                    metrics_[size_t(f)]->horizontalAdvance(QChar(c)) / ReportFonts::SubUnits;
            lineSpacing_[size_t(f)] = metrics_[size_t(f)]->lineSpacing() / ReportFonts::SubUnits;
        }
    }

    double LineSpacing(ReportFont font) const { return lineSpacing_[size_t(font)]; }

    // True when the text surely stands on one line of `width`.
    bool FitsOneLine(const QString& text, ReportFont font, double width) const {
        // Characters below 256 come from the table filled in the constructor; others are measured
        // one by one. A line break fails at once, since such a text needs more than one line.
        const auto& advances = latin1_[size_t(font)];
        double sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\n' || u == u'\r') return false;
            sum += u < 256 ? advances[u]
                           : metrics_[size_t(font)]->horizontalAdvance(c) / ReportFonts::SubUnits;
        }
        // The small margin sends a text that just fills the width to the exact measurement instead
        // of trusting a rounded sum.
        return sum <= width - 0.01;
    }

    // Height of the text broken into lines of `width`.
    double WrappedHeight(const QString& text, ReportFont font, double width) {
        // Widths are keyed in sixteenths of a unit, so 100 and 100.02 both give 1600 and share an
        // entry.
        const Key key{int(font), qRound(width * 16), text};
        if (auto it = wrapped_.constFind(key); it != wrapped_.constEnd()) return it.value();
        // The box is practically endless downwards, so only the width limits the text.
        const QRectF box(0, 0, width * ReportFonts::SubUnits, 1e9);
        const double height =
            metrics_[size_t(font)]->boundingRect(box, Qt::TextWordWrap, text).height() /
            ReportFonts::SubUnits;
        if (wrapped_.size() > 100000) wrapped_.clear();  // bounded whatever the texts
        wrapped_.insert(key, height);
        return height;
    }

private:
    struct Key {
        int font;
        int width;
        QString text;
        bool operator==(const Key&) const = default;
    };
    // Must hash the same fields that operator== compares, or equal keys would miss each other.
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.font, key.width, key.text);
    }
    std::array<QFont, 3> fonts_;
    std::array<std::unique_ptr<QFontMetricsF>, 3> metrics_;
    std::array<std::array<double, 256>, 3> latin1_{};
    std::array<double, 3> lineSpacing_{};
    QHash<Key, double> wrapped_;
};

// The count is read from rows_, because the parameter is empty once moved from; this needs rows_
// declared before rowCount_. It is taken once, so rows added later are not paginated.
TableReport::TableReport(TableReportFrame frame, std::unique_ptr<TableReportRows> rows)
    : frame_(std::move(frame)),
      rows_(std::move(rows)),
      measure_(std::make_unique<Measure>()),
      rowCount_(rows_->Count()) {
    LayOutFrame();
}

// Defined here because the unique_ptr can delete a Measure only where that class is complete.
TableReport::~TableReport() = default;

QSizeF TableReport::PageSize() const {
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QSizeF units(mm.width() * UnitsPerMm, mm.height() * UnitsPerMm);
    return frame_.landscape ? units.transposed() : units;
}

// Never less than one line, even for an empty text.
double TableReport::TextHeight(const QString& text, ReportFont font, double width) const {
    if (text.isEmpty() || measure_->FitsOneLine(text, font, width))
        return measure_->LineSpacing(font);
    return std::max(measure_->LineSpacing(font), measure_->WrappedHeight(text, font, width));
}

// Sets the vertical positions from top to bottom; each block starts where the one above ends, so
// the order of the steps matters. The footer is placed from the bottom, and the body gets what
// lies between.
void TableReport::LayOutFrame() {
    const QSizeF page = PageSize();
    const double contentWidth = page.width() - 2 * MarginSide;
    const double lineMin = measure_->LineSpacing(ReportFont::Text) + 2 * TextPaddingY;
    // The header may grow with a long filter text, but never past a third of the page.
    const double headerMax = page.height() / 3;
    double y = MarginTopBottom;
    lineHeights_.clear();
    for (const ReportHeaderLine& line : frame_.header) {
        double height = lineMin;
        for (const ReportHeaderText& t : line) {
            // A text without a width of its own reaches to the right margin.
            const double width = (t.width > 0 ? t.width : contentWidth - t.x) - 2 * TextPaddingX;
            const double text = (t.flags & Qt::TextWordWrap) ? TextHeight(t.text, t.font, width)
                                                             : measure_->LineSpacing(t.font);
            height = std::max(height, text + 2 * TextPaddingY);
        }
        // With headerMax 300 and 280 already used, a line gets at most 20, or lineMin if that is
        // more: no line shrinks below one text line.
        height = std::min(height, std::max(lineMin, headerMax - (y - MarginTopBottom)));
        lineHeights_.push_back(height);
        y += height;
    }
    headerHeight_ = y - MarginTopBottom;
    // Makes room for the rule, which Page draws in the middle of these 4 units.
    if (frame_.ruleBelowHeader) y += 4;
    columnHeaderTop_ = y;
    double x = MarginSide;
    columnX_.clear();
    columnHeaderHeight_ = frame_.rowHeight;
    for (const ReportTableColumn& column : frame_.columns) {
        columnX_.push_back(x);
        x += column.width;
        columnHeaderHeight_ = std::max(
            columnHeaderHeight_,
            TextHeight(column.header, ReportFont::HeaderBold, column.width - 2 * TextPaddingX) +
                2 * TextPaddingY);
    }
    bodyTop_ = columnHeaderTop_ + columnHeaderHeight_;
    footerTop_ = page.height() - MarginTopBottom - lineMin;
    bodyBottom_ = footerTop_ - 2;
    cells_.resize(frame_.columns.size());
}

// Leaves the row's texts in cells_, which Page relies on.
double TableReport::RowHeight(qsizetype row) const {
    rows_->Cells(row, cells_);
    double height = frame_.rowHeight;
    for (size_t c = 0; c < frame_.columns.size(); ++c) {
        const QString& text = cells_[c];
        if (text.isEmpty()) continue;
        const double width = frame_.columns[c].width - 2 * TextPaddingX;
        if (measure_->FitsOneLine(text, ReportFont::Text, width)) continue;
        height = std::max(height, TextHeight(text, ReportFont::Text, width) + 2 * TextPaddingY);
    }
    // A row is never taller than the body, so it fits on a page of its own; what exceeds that gets
    // no room.
    return std::min(height, bodyBottom_ - bodyTop_);
}

// Goes on from nextRow_ and nextY_, so the work can be split into calls of any size with the same
// result. At least one row is taken per call, which keeps the callers' loops moving.
bool TableReport::PaginateStep(qsizetype maxRows) {
    if (paginated_) return true;
    if (pageStarts_.empty()) {
        pageStarts_.push_back(0);
        nextY_ = bodyTop_;
    }
    const qsizetype end = std::min(rowCount_, nextRow_ + std::max<qsizetype>(maxRows, 1));
    for (qsizetype row = nextRow_; row < end; ++row) {
        const double height = RowHeight(row);
        // With a body of 100 and rows of 30, three rows reach 90 and the fourth would reach 120,
        // so it starts the next page. The second condition gives each page at least one row, and
        // the tiny allowance absorbs rounding in the summed heights.
        if (nextY_ + height > bodyBottom_ + 1e-6 && row > pageStarts_.back()) {
            pageStarts_.push_back(row);
            nextY_ = bodyTop_;
        }
        nextY_ += height;
    }
    nextRow_ = end;
    paginated_ = nextRow_ >= rowCount_;
    return paginated_;
}

void TableReport::PaginateUpTo(qsizetype pages) {
    while (!paginated_ && KnownPages() < pages) PaginateStep(256);
}

// A stop takes effect between blocks; what was paginated stays, and a later call continues there.
bool TableReport::Paginate(const StopRequest* stop,
                           const std::function<void(qsizetype)>& progress) {
    while (!PaginateStep(8192)) {
        if (stop && stop->IsRequested()) return false;
        if (progress) progress(nextRow_);
    }
    if (progress) progress(nextRow_);
    return true;
}

// Until pagination ends, the last started page may still gain rows and is not counted. A table
// without rows has one page.
qsizetype TableReport::KnownPages() const {
    if (paginated_) return qsizetype(std::max<size_t>(pageStarts_.size(), 1));
    return pageStarts_.empty() ? 0 : qsizetype(pageStarts_.size()) - 1;
}

// With starts 0 and 40 and nextRow_ at 55, page 0 has 40 rows and page 1 has 15. The page must
// already have a start.
qsizetype TableReport::PageRowCount(qsizetype page) const {
    const size_t next = size_t(page) + 1;
    const qsizetype end = next < pageStarts_.size() ? pageStarts_[next] : nextRow_;
    return end - pageStarts_[size_t(page)];
}

ReportPage TableReport::Page(qsizetype page) const {
    ReportPage out;
    out.size = PageSize();
    const double contentWidth = out.size.width() - 2 * MarginSide;
    const double right = MarginSide + contentWidth;
    const int vcenter = Qt::AlignVCenter | Qt::TextWordWrap;

    double y = MarginTopBottom;
    for (size_t i = 0; i < frame_.header.size(); ++i) {
        for (const ReportHeaderText& t : frame_.header[i]) {
            const double width = t.width > 0 ? t.width : contentWidth - t.x;
            out.items.push_back({QRectF(MarginSide + t.x, y, width, lineHeights_[i]), t.text,
                                 t.font, t.flags, false, QColor()});
        }
        y += lineHeights_[i];
    }
    if (frame_.ruleBelowHeader) out.rules.emplace_back(MarginSide, y + 2, right, y + 2);
    if (frame_.ruleAboveColumns)
        out.rules.emplace_back(MarginSide, columnHeaderTop_, right, columnHeaderTop_);
    for (size_t c = 0; c < frame_.columns.size(); ++c) {
        const ReportTableColumn& column = frame_.columns[c];
        out.items.push_back(
            {QRectF(columnX_[c], columnHeaderTop_, column.width, columnHeaderHeight_),
             column.header, ReportFont::HeaderBold,
             (column.headerFlags >= 0 ? column.headerFlags : column.flags) | vcenter, true,
             QColor(240, 240, 240)});
    }

    y = bodyTop_;
    // A page not reached by pagination gets its header and footer but no rows.
    if (page < qsizetype(pageStarts_.size())) {
        const qsizetype first = pageStarts_[size_t(page)];
        const qsizetype count = PageRowCount(page);
        out.items.reserve(out.items.size() + size_t(count) * frame_.columns.size() + 2);
        for (qsizetype row = first; row < first + count; ++row) {
            const double height = RowHeight(row);  // fills cells_
            for (size_t c = 0; c < frame_.columns.size(); ++c) {
                const ReportTableColumn& column = frame_.columns[c];
                // The text can be moved out, as cells_ is filled anew for the next row.
                out.items.push_back({QRectF(columnX_[c], y, column.width, height),
                                     std::move(cells_[c]), ReportFont::Text, column.flags | vcenter,
                                     true, QColor()});
            }
            y += height;
        }
    }

    const double footerHeight = out.size.height() - MarginTopBottom - footerTop_;
    // The total is unknown until all rows are measured; a preview page built earlier shows "3/?".
    const QString total = paginated_ ? QString::number(PageCount()) : QStringLiteral("?");
    out.items.push_back({QRectF(MarginSide, footerTop_, contentWidth * 0.75, footerHeight),
                         frame_.companyLine, ReportFont::Text, Qt::AlignLeft | Qt::AlignVCenter,
                         false, QColor()});
    out.items.push_back(
        {QRectF(MarginSide + contentWidth * 0.75, footerTop_, contentWidth * 0.25, footerHeight),
         QString::number(page + 1) + u'/' + total, ReportFont::Text,
         Qt::AlignRight | Qt::AlignVCenter, false, QColor()});
    return out;
}
