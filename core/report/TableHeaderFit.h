#pragma once
// The column header of a painted table: a caption wraps at its blanks only, never inside a
// word. When a word is wider than its column, the header's font shrinks (down to 6 points);
// a word that still does not fit widens its column, taking the room from the wider columns
// that have some to spare, so the table keeps its width where it can.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TableHeaderFit {
public:
    struct Column {
        QString caption;
        double width = 0;    // points
        double content = 0;  // the widest cell text of the column, points; kept when giving room
    };
    // Width in points of `text` in the bold header font of `points` size.
    using Measure = std::function<double(const QString& text, double points)>;

    // `padding`: the points a header cell keeps free beside its text.
    static TableHeaderFit Of(const std::vector<Column>& columns, double padding,
                             const Measure& measure);

    double points = 7.5;
    std::vector<double> widths;      // per column, points
    std::vector<QStringList> lines;  // per column

private:
    static void Widen(std::vector<double>& widths, const std::vector<double>& need,
                      const std::vector<double>& floor);
    static QStringList Wrap(const QString& caption, double room,
                            const std::function<double(const QString&)>& width);
};
