/*
 * Draws a list of day runs as a horizontal strip inside an item view's cell. ToData() packs the
 * runs into plain variants for the model, and paint() unpacks them with Runs() and scales the days
 * to the cell's width. The runs must be in date order, since the strip's span is taken from the
 * first and the last one.
 */
#include "gui/archive/CoverageStripDelegate.h"

#include <QPainter>
#include <algorithm>

const QColor CoverageStripDelegate::CoveredColour(46, 139, 87);
const QColor CoverageStripDelegate::GapColour(220, 40, 40);

QVariant CoverageStripDelegate::ToData(const QList<ArchiveDayRun>& runs) {
    QVariantList list;
    for (const ArchiveDayRun& run : runs)
        list << QVariant(QVariantList{run.from, run.to, run.covered});
    return list;
}

QList<ArchiveDayRun> CoverageStripDelegate::Runs(const QVariant& data) {
    QList<ArchiveDayRun> runs;
    for (const QVariant& item : data.toList()) {
        const QVariantList run = item.toList();
        // An entry without exactly three parts is skipped; a cell without data gives an empty
        // list, and paint() then draws no strip.
        if (run.size() == 3) runs.append({run[0].toDate(), run[1].toDate(), run[2].toBool()});
    }
    return runs;
}

void CoverageStripDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The row's selection and focus as any cell shows them, the strip on top.
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    // The base class fills the option again from the index it gets; an invalid index keeps the
    // cleared text from coming back.
    QStyledItemDelegate::paint(painter, base, QModelIndex());

    const QList<ArchiveDayRun> runs = Runs(index.data(RunsRole));
    if (runs.isEmpty()) return;
    const qint64 first = runs.first().from.toJulianDay();
    // Both end days count, hence the + 1: the 1st to the 10th is 10 days.
    const qint64 days = runs.last().to.toJulianDay() - first + 1;
    if (days <= 0) return;
    const QRect area = option.rect.adjusted(3, 4, -3, -4);
    if (area.width() <= 0 || area.height() <= 0) return;
    painter->save();
    painter->fillRect(area, CoveredColour);
    for (const ArchiveDayRun& run : runs) {
        if (run.covered) continue;
        const double left = double(run.from.toJulianDay() - first) / double(days);
        const double right = double(run.to.toJulianDay() - first + 1) / double(days);
        // With 10 days on 200 pixels, a gap on the fourth day runs from 3/10 to 4/10, so from
        // pixel 60 to 80. With 1000 days, one day is 0.2 pixels, both ends mostly round to the
        // same pixel, and the next line widens the gap without passing the strip's right edge.
        int x0 = area.left() + int(left * area.width());
        int x1 = area.left() + int(right * area.width());
        if (x1 - x0 < 2) x1 = std::min(x0 + 2, area.right() + 1);
        const QRect gap(x0, area.top(), x1 - x0, area.height());
        painter->fillRect(gap, GapColour);
        // Hatched as well, so a gap shows without telling red from green.
        painter->fillRect(gap, QBrush(GapColour.darker(180), Qt::BDiagPattern));
    }
    painter->setPen(option.palette.color(QPalette::Mid));
    // drawRect() with a thin pen reaches one pixel further right and down than the rectangle's
    // size, so it is shrunk to stay on the strip.
    painter->drawRect(area.adjusted(0, 0, -1, -1));
    painter->restore();
}

QSize CoverageStripDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return {std::max(base.width(), 160), std::max(base.height(), option.fontMetrics.height() + 12)};
}
