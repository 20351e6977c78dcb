#pragma once
// The columns a grid view shows, as its header tells: whether there is any, the leftmost one, and
// the hint both views paint while no column is ticked.
#include <QString>

class QAbstractItemView;
class QHeaderView;

class ShownColumns {
public:
    static bool Any(const QHeaderView* header);
    // Logical index of the leftmost shown column; -1 when none is shown.
    static int First(const QHeaderView* header);
    // Paints how to show columns over the view's viewport when none is shown.
    static void PaintHint(QAbstractItemView* view, const QHeaderView* header, const QString& hint);
};
