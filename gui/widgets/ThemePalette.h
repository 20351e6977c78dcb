#pragma once
// The palettes the program can be started with besides the desktop's own: a dark one and a
// high-contrast one (black background, white text, yellow selection). Chosen with the start
// option "--palette dark" or "--palette contrast"; without it the desktop's palette holds.
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <optional>

class QWidget;

class ThemePalette {
public:
    static QPalette Dark();
    static QPalette HighContrast();
    // Makes `palette` the palette of every widget: the application's, and that of the widget
    // classes for which the desktop's theme keeps a palette of their own (item views, menus).
    static void Apply(const QPalette& palette);
    // "dark" or "contrast"; nothing for any other name.
    static std::optional<QPalette> Named(const QString& name);
    // Takes "--palette NAME" out of `arguments` (the program's arguments without its name) and
    // returns NAME, or an empty text when the option is not given.
    static QString TakeOption(QStringList& arguments);
    // Light text on a dark window: fixed light colours of the windows give way to the palette.
    static bool IsDark(const QPalette& palette);
    // A window's own light colour (its white or its blue-grey) while the application's palette
    // is light; with a dark one the palette's colour for `role`, so that its text stays readable.
    static QColor LightOnly(const QColor& light, QPalette::ColorRole role);
    // With a dark palette, puts a light plate behind a picture made for light backgrounds (the
    // maker's logos, whose dark lettering would vanish on a dark window).
    static void LightBehind(QWidget& picture);
    // A style icon drawn as a black shape (the close cross, the media arrows); with a dark
    // palette in the palette's text colour, so that it does not vanish on a dark bar or button.
    static QIcon ShapeIcon(const QStyle& style, QStyle::StandardPixmap which);
};
