/*
 * Draws the icon for each merge state in code, so no image files are needed. For() has Paint()
 * draw the state once per size and collects the pixmaps in one QIcon.
 */
#include "gui/logfile/MergeStateIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap Paint(MergeFileState state, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes below use a 16 by 16 grid. At size 24 the factor is 1.5, so the disc from 1.5 to
    // 14.5 covers 2.25 to 21.75. Dividing by 16.0 keeps the fraction.
    p.scale(size / 16.0, size / 16.0);
    // The margin leaves room for the outline: half of a 1.6 wide pen reaches out to 0.7, still
    // inside the pixmap.
    const QRectF disc(1.5, 1.5, 13, 13);
    switch (state) {
        case MergeFileState::Added:
            p.setPen(QPen(QColor(0x7f, 0x8c, 0x93), 1.6));
            p.setBrush(QColor(0xf2, 0xf4, 0xf5));
            p.drawEllipse(disc);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x7f, 0x8c, 0x93));
            p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
            break;
        case MergeFileState::Good: {
            p.setPen(QPen(QColor(0x1e, 0x6b, 0x2c), 1));
            p.setBrush(QColor(0x2e, 0xa0, 0x43));
            p.drawEllipse(disc);
            QPainterPath tick;
            tick.moveTo(4.6, 8.2);
            tick.lineTo(7.0, 10.6);
            tick.lineTo(11.4, 5.6);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // An open path would otherwise be filled as if it were closed.
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
            break;
        }
        case MergeFileState::Differs: {
            QPainterPath triangle;
            triangle.moveTo(8, 1.2);
            triangle.lineTo(15, 14.6);
            triangle.lineTo(1, 14.6);
            triangle.closeSubpath();
            p.setPen(QPen(QColor(0x9a, 0x64, 0x00), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xf5, 0xb0, 0x1e));
            p.drawPath(triangle);
            p.setPen(QPen(QColor(0x3a, 0x26, 0x00), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 5.4), QPointF(8, 9.8));
            // With the round cap, the point becomes a dot as wide as the pen, 1.8 units.
            p.drawPoint(QPointF(8, 12.4));
            break;
        }
        case MergeFileState::Faulty:
            p.setPen(QPen(QColor(0x8c, 0x14, 0x14), 1));
            p.setBrush(QColor(0xd6, 0x2c, 0x2c));
            p.drawEllipse(disc);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
            p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
            break;
    }
    return pixmap;
}

}  // namespace

namespace MergeStateIcon {

QIcon For(MergeFileState state) {
    QIcon icon;
    // Drawing each size afresh keeps the lines sharp where Qt would otherwise scale one pixmap.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(Paint(state, size));
    return icon;
}

}  // namespace MergeStateIcon
