#pragma once
// The grid's view while rows are grouped: group rows with their data rows below. Group rows are
// drawn across the visible width, independent of sideways scrolling; data rows are not indented.
// With no column shown the empty area explains how to show columns. (Ungrouped rows are shown by
// FlatView, which needs no per-row layout.)
#include <QTreeView>

class GroupView : public QTreeView {
    Q_OBJECT
public:
    explicit GroupView(QWidget* parent = nullptr);
    void SetEmptyHint(const QString& hint);
    // Where a group row's expander is drawn (viewport coordinates): one step per group level.
    QRect ExpanderRect(const QModelIndex& index) const;
    static constexpr int GroupStep = 18;
    // Hidden (while the rows are not grouped), the view lays out nothing: a tree view would walk
    // every row of the model on each reset or column resize. It catches up when it is shown.
    void doItemsLayout() override;
    void setVisible(bool visible) override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static int GroupDepth(const QModelIndex& index);
    QString emptyHint_;
    bool layoutPending_ = false;
};
