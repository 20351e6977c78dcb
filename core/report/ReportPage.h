#pragma once
// One laid-out page of a report: framed or plain text boxes and rules in report units
// (1/96 inch, from the paper's top left corner). Painters (PDF, printer, preview) and the HTML
// writer draw the same list.
#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

enum class ReportFont { Text, Bold, HeaderBold };  // Arial 8, Arial 8 bold, Arial 7 bold

struct ReportItem {
    QRectF rect;
    QString text;
    ReportFont font = ReportFont::Text;
    int flags = 0;       // Qt::Alignment, plus Qt::TextWordWrap where the text wraps
    bool frame = false;  // black frame on all four sides
    QColor fill;         // invalid: no background
};

struct ReportPage {
    QSizeF size;  // the paper
    std::vector<ReportItem> items;
    std::vector<QLineF> rules;
};
