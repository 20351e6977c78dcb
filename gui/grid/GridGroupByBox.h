#pragma once
// The panel above the column headers into which headers are dragged to group rows. It shows one
// item per grouping level (outermost first) or a hint while nothing is grouped. Items can be
// dragged back to the headers or removed with their close mark.
#include <QStringList>
#include <QWidget>

class QMimeData;
#include <vector>

class GridGroupByBox : public QWidget {
    Q_OBJECT
public:
    explicit GridGroupByBox(QWidget* parent = nullptr);
    void SetHint(const QString& hint);
    // Columns and their captions, outermost level first.
    void SetGroups(const std::vector<int>& columns, const QStringList& captions);
    QRect ItemRect(int level) const;
    QRect CloseRect(int level) const;
    QSize sizeHint() const override;
    // A drop of a header or of one of our items at pos; false when the data is not a column.
    bool HandleDrop(const QMimeData* mime, const QPoint& pos);

Q_SIGNALS:
    // A header was dropped: group by the column at this level.
    void GroupRequested(int column, int level);
    void UngroupRequested(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int LevelAt(const QPoint& pos) const;
    int DropLevel(const QPoint& pos) const;

    QString hint_;
    std::vector<int> columns_;
    QStringList captions_;
    int pressed_ = -1;
    QPoint pressPos_;
};
