/*
 * Keeps a field's state colour in its palette's Base role, from which it can be read back.
 */
#include "gui/widgets/FieldColour.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "gui/widgets/Contrast.h"

void FieldColour::Set(QWidget& field, const QColor& background) {
    // The text colour starts from the application's palette, not the field's, so an earlier
    // adjustment does not carry over.
    const QPalette desktop = QApplication::palette(&field);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, background);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text,
                         Contrast::ReadableOn(background, desktop.color(group, QPalette::Text)));
    field.setPalette(palette);
}

QColor FieldColour::Of(const QWidget& field) {
    return field.palette().color(QPalette::Base);
}
