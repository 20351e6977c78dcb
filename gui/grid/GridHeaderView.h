#pragma once
// Column headers of the grid: a filter button in every header (highlighted while the column is
// filtered), the sort arrow, a click sorts, dragging a header out starts a drag that the group-by
// box accepts, and a group-by-box item dropped here ungroups its column.
#include <QHeaderView>
#include <QPoint>
#include <functional>

class QMimeData;

class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    static const char* const MimeType;

    explicit GridHeaderView(QWidget* parent = nullptr);
    // Tells whether a column is filtered and which column is sorted (for painting).
    void SetFilteredTest(std::function<bool(int)> isFiltered) {
        isFiltered_ = std::move(isFiltered);
    }
    void SetSortShown(int column, Qt::SortOrder order);
    // The column that the grid's keys act on while the grid has the focus (its filter button
    // shows); -1 otherwise.
    int KeyColumn() const;
    // The filter button is drawn as active (a filter of this column is in force).
    bool ShowsFilterActive(int logical) const { return isFiltered_ && isFiltered_(logical); }
    QRect FilterButtonRect(int logical) const;
    // Room a section needs beside its caption's text: margins, sort arrow and filter button.
    int CaptionReserve() const;
    // A group-by-box item dropped on the headers; false for other data.
    bool HandleDrop(const QMimeData* mime);

Q_SIGNALS:
    void FilterButtonClicked(int column);
    void SortClicked(int column);
    void UngroupDropped(int column);
    void ContextMenuRequested(int column, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OnResizeHandle(const QPoint& pos) const;

    std::function<bool(int)> isFiltered_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int pressed_ = -1;
    int hovered_ = -1;
    QPoint pressPos_;
    bool passThrough_ = false;
};
