#pragma once
// What both grid views show while no column is ticked: a centred hint on how to show columns.
#include <QString>

class QAbstractItemView;
class QHeaderView;

class EmptyColumnsHint {
public:
    static bool AnyColumnShown(const QHeaderView* header);
    // Paints the hint over the view's viewport when no column is shown.
    static void Paint(QAbstractItemView* view, const QHeaderView* header, const QString& hint);
};
