#pragma once
// The coverage column of the archive window: a strip from a module's first to its last day,
// covered runs in one colour, gaps in a clearly different one. The runs come from the cell's
// RunsRole (see Runs()); a run of gap days stays at least two pixels wide, so that a single
// missing day is still seen.
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>

#include "core/archive/ArchiveTypes.h"

class CoverageStripDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int RunsRole = Qt::UserRole + 2;
    static const QColor CoveredColour;
    static const QColor GapColour;

    explicit CoverageStripDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    // The runs as a cell keeps them, and back.
    static QVariant ToData(const QList<ArchiveDayRun>& runs);
    static QList<ArchiveDayRun> Runs(const QVariant& data);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Rows tall enough for a strip that reads at a glance.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
