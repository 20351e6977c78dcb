#pragma once
// The grid's item view: flat rows or group rows with their data rows below. Group rows are drawn
// across the whole width; with no column shown the empty area explains how to show columns.
#include <QTreeView>

class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    void SetEmptyHint(const QString& hint);
    bool AnyColumnShown() const;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString emptyHint_;
};
