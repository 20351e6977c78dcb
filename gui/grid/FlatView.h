#pragma once
// The grid's view while rows are not grouped: one row per shown record. A table view keeps no
// per-row state, so a million rows are taken over at once (a tree view lays out every row
// first). Looks and behaves as the grouped view: same cells, no focus frame, whole rows
// selected, Home/End go to the first/last row; with no column shown it explains how to show
// columns.
#include <QTableView>

class FlatView : public QTableView {
    Q_OBJECT
public:
    explicit FlatView(QWidget* parent = nullptr);
    void SetEmptyHint(const QString& hint);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateRowHeight();
    QString emptyHint_;
};
