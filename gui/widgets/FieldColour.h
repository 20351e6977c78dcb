#pragma once
// The state colour of an input field (white while it has the focus, light green when valid,
// light red when not): the field's background, with its text kept readable on it whatever the
// desktop's palette.
#include <QColor>

class QWidget;

class FieldColour {
public:
    static void Set(QWidget& field, const QColor& background);
    static QColor Of(const QWidget& field);
};
