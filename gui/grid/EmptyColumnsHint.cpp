/*
 * Draws a word-wrapped text in the middle of an item view, and does so only if the text is not
 * empty and the header has no visible section.
 */
#include "gui/grid/EmptyColumnsHint.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>

bool EmptyColumnsHint::AnyColumnShown(const QHeaderView* header) {
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i)) return true;
    return false;
}

void EmptyColumnsHint::Paint(QAbstractItemView* view, const QHeaderView* header,
                             const QString& hint) {
    if (hint.isEmpty() || AnyColumnShown(header)) return;
    // A scroll area is painted through its viewport, so the painter opens there and not on the
    // view.
    QPainter painter(view->viewport());
    painter.setPen(view->palette().color(QPalette::PlaceholderText));
    QFont f = view->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    painter.setFont(f);
    painter.drawText(view->viewport()->rect().adjusted(20, 20, -20, -20),
                     Qt::AlignCenter | Qt::TextWordWrap, hint);
}
