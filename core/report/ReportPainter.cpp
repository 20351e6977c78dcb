/*
 * Draws a page's items in list order, each as background, frame and then text, and the rules last,
 * so later entries lie over earlier ones.
 */
#include "core/report/ReportPainter.h"

#include <QPainter>
#include <array>

#include "core/report/ReportFonts.h"
#include "core/report/TableReport.h"

namespace ReportPainter {

void Paint(QPainter& painter, const ReportPage& page, double pixelsPerUnit) {
    constexpr double S = ReportFonts::SubUnits;
    // In the order of ReportFont, whose value is the index.
    const std::array<QFont, 3> fonts = {ReportFonts::Font(8, false), ReportFonts::Font(8, true),
                                        ReportFonts::Font(7, true)};
    auto sub = [](const QRectF& r) {
        return QRectF(r.x() * S, r.y() * S, r.width() * S, r.height() * S);
    };
    painter.save();
    // Boxes are multiplied by S and the scale divided by it, which matches fonts measured in
    // sub-units: a box 10 units wide still covers 10 * pixelsPerUnit pixels.
    painter.scale(pixelsPerUnit / S, pixelsPerUnit / S);
    QPen pen(Qt::black);
    pen.setWidthF(0.75 * S);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    int currentFont = -1;
    for (const ReportItem& item : page.items) {
        const QRectF rect = sub(item.rect);
        if (item.fill.isValid()) painter.fillRect(rect, item.fill);
        if (item.frame) painter.drawRect(rect);
        if (item.text.isEmpty()) continue;
        if (int(item.font) != currentFont) {
            currentFont = int(item.font);
            painter.setFont(fonts[size_t(currentFont)]);
        }
        // The layout subtracts this same padding before measuring; a different one here would wrap
        // text at other places than the row heights allow for.
        const QRectF textRect =
            rect.adjusted(TableReport::TextPaddingX * S, TableReport::TextPaddingY * S,
                          -TableReport::TextPaddingX * S, -TableReport::TextPaddingY * S);
        painter.drawText(textRect, item.flags, item.text);
    }
    for (const QLineF& rule : page.rules) painter.drawLine(QLineF(rule.p1() * S, rule.p2() * S));
    painter.restore();
}

}  // namespace ReportPainter
