/*
 * Finds the leftmost visible column of a header and paints a hint over the grid when there is
 * none.
 */
#include "gui/grid/ShownColumns.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>

bool ShownColumns::Any(const QHeaderView* header) {
    return First(header) >= 0;
}

int ShownColumns::First(const QHeaderView* header) {
    // Walks in visual order, since the user may have moved columns; hidden state is kept by
    // logical index.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) return logical;
    }
    return -1;
}

void ShownColumns::PaintHint(QAbstractItemView* view, const QHeaderView* header,
                             const QString& hint) {
    if (hint.isEmpty() || Any(header)) return;
    // Painting on the viewport works only during the view's paint event.
    QPainter painter(view->viewport());
    painter.setPen(view->palette().color(QPalette::PlaceholderText));
    QFont f = view->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    painter.setFont(f);
    painter.drawText(view->viewport()->rect().adjusted(20, 20, -20, -20),
                     Qt::AlignCenter | Qt::TextWordWrap, hint);
}
