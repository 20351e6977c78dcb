#include "core/report/TableHeaderFit.h"

#include <algorithm>

TableHeaderFit TableHeaderFit::Of(const std::vector<Column>& columns, double padding,
                                  const Measure& measure) {
    constexpr double largest = 7.5;
    constexpr double smallest = 6.0;
    TableHeaderFit fit;
    for (fit.points = largest;; fit.points -= 0.25) {
        auto width = [&](const QString& text) { return measure(text, fit.points); };
        std::vector<double> need;
        bool fits = true;
        for (const Column& c : columns) {
            double widest = 0;
            for (const QString& word : c.caption.split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, width(word));
            need.push_back(widest + padding);
            fits &= need.back() <= c.width;
        }
        if (!fits && fit.points > smallest) continue;
        fit.widths.clear();
        std::vector<double> floor;
        for (size_t i = 0; i < columns.size(); ++i) {
            fit.widths.push_back(columns[i].width);
            floor.push_back(std::max(need[i], columns[i].content));
        }
        if (!fits) Widen(fit.widths, need, floor);
        fit.lines.clear();
        for (size_t i = 0; i < columns.size(); ++i)
            fit.lines.push_back(Wrap(columns[i].caption, fit.widths[i] - padding, width));
        return fit;
    }
}

// Each column narrower than its longest word grows to it; the room comes from the widest
// columns first, each giving no more than it has beyond its own floor. When no column has
// room to spare, the table grows.
void TableHeaderFit::Widen(std::vector<double>& widths, const std::vector<double>& need,
                           const std::vector<double>& floor) {
    for (size_t i = 0; i < widths.size(); ++i) {
        double missing = need[i] - widths[i];
        if (missing <= 0) continue;
        widths[i] = need[i];
        while (missing > 0) {
            size_t donor = widths.size();
            for (size_t j = 0; j < widths.size(); ++j)
                if (j != i && widths[j] > floor[j] &&
                    (donor == widths.size() || widths[j] > widths[donor]))
                    donor = j;
            if (donor == widths.size()) break;
            const double given = std::min(missing, widths[donor] - floor[donor]);
            widths[donor] -= given;
            missing -= given;
        }
    }
}

// Greedy lines at the blanks; a word stands whole on its line even where it is wider.
QStringList TableHeaderFit::Wrap(const QString& caption, double room,
                                 const std::function<double(const QString&)>& width) {
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && width(line + u' ' + word) <= room) {
            line += u' ' + word;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}
