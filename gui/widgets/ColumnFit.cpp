/*
 * Measures captions and cell texts in pixels and turns the widest into column widths. FitColumns
 * collects the texts of each column from the model and lets Width decide between caption and
 * values, each with its own font and its own extra room.
 */
#include "gui/widgets/ColumnFit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace ColumnFit {

namespace {

int Widest(const QFontMetrics& metrics, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

}  // namespace

// A caption of 60 with a reserve of 20 needs 80, a value of 75 needs 87 with its padding, so the
// column gets 87. Empty lists count as 0.
int Width(const QFontMetrics& captionMetrics, const QStringList& captions, int captionReserve,
          const QFontMetrics& valueMetrics, const QStringList& values) {
    return std::max(Widest(captionMetrics, captions) + captionReserve,
                    Widest(valueMetrics, values) + ValuePadding);
}

// Follows the style's header margin: a margin of 4 gives 20.
int PlainCaptionReserve(const QTableView* view) {
    const QHeaderView* header = view->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return 4 * margin + 4;
}

int FitColumns(QTableView* view, const QList<int>& minimum) {
    QAbstractItemModel* model = view->model();
    if (!model) return 0;
    int total = 0;
    const QFontMetrics captionMetrics(view->horizontalHeader()->font());
    const QFontMetrics valueMetrics(view->font());
    const int reserve = PlainCaptionReserve(view);
    const int columns = model->columnCount();
    // A long list is measured by its first rows: they show its kind of values.
    const int rows = std::min(model->rowCount(), 500);
    for (int c = 0; c < columns; ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        // A tooltip the model already has is kept; only an empty one is replaced by the caption.
        if (model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty())
            model->setHeaderData(c, Qt::Horizontal, caption, Qt::ToolTipRole);
        QStringList values;
        for (int r = 0; r < rows; ++r) values << model->index(r, c).data().toString();
        // A column beyond the end of `minimum` has the lower limit 0.
        const int width = std::max(Width(captionMetrics, {caption}, reserve, valueMetrics, values),
                                   minimum.value(c, 0));
        total += width;
        // A stretched last column is left to the header, though its need is already in the total.
        if (c < columns - 1 || !view->horizontalHeader()->stretchLastSection())
            view->setColumnWidth(c, width);
    }
    return total;
}

}  // namespace ColumnFit
