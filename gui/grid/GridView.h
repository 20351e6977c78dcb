#pragma once
// The grid's item view: flat rows or group rows with their data rows below. Group rows are drawn
// across the visible width, independent of sideways scrolling; data rows are not indented. With
// no column shown the empty area explains how to show columns.
#include <QTreeView>

class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    void SetEmptyHint(const QString& hint);
    bool AnyColumnShown() const;
    // Where a group row's expander is drawn (viewport coordinates): one step per group level.
    QRect ExpanderRect(const QModelIndex& index) const;
    static constexpr int GroupStep = 18;

protected:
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
};
