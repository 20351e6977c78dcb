/*
 * Turns a short list of colours into a full QPalette and installs it for the whole application. At
 * start, TakeOption yields a name, Named maps it to a palette and Apply installs it. The remaining
 * helpers read the application's palette at the moment they are called, so they give the right
 * answer only after Apply, and what they returned or set does not follow a later palette change.
 */
#include "gui/widgets/ThemePalette.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include "gui/widgets/Contrast.h"

namespace {

// Filled by position in Dark and HighContrast, so changing the order of these fields silently
// reassigns colours there.
struct Roles {
    QColor window, text, base, alternate, button, highlight, highlighted, link, disabled, mid;
};

// Sets the listed roles for all three colour groups. Disabled differs from the others only in its
// window, field and button text.
QPalette Make(const Roles& r) {
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        const QColor text = off ? r.disabled : r.text;
        p.setColor(group, QPalette::Window, r.window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, r.base);
        p.setColor(group, QPalette::AlternateBase, r.alternate);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, r.button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, r.highlight);
        p.setColor(group, QPalette::ToolTipBase, r.base);
        p.setColor(group, QPalette::ToolTipText, r.text);
        p.setColor(group, QPalette::PlaceholderText, r.disabled);
        p.setColor(group, QPalette::Highlight, r.highlight);
        p.setColor(group, QPalette::HighlightedText, r.highlighted);
        p.setColor(group, QPalette::Link, r.link);
        p.setColor(group, QPalette::LinkVisited, r.link);
        // lighter() scales the brightness, so a black button colour, as in HighContrast, stays
        // black here and in Midlight.
        p.setColor(group, QPalette::Light, r.button.lighter(150));
        p.setColor(group, QPalette::Midlight, r.button.lighter(125));
        p.setColor(group, QPalette::Mid, r.mid);
        p.setColor(group, QPalette::Dark, r.window.darker(150));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

}  // namespace

QPalette ThemePalette::Dark() {
    return Make({QColor(0x2B, 0x2B, 0x2B), QColor(0xE8, 0xE8, 0xE8), QColor(0x1E, 0x1E, 0x1E),
                 QColor(0x32, 0x32, 0x32), QColor(0x3A, 0x3A, 0x3A), QColor(0x1D, 0x5F, 0xA8),
                 QColor(Qt::white), QColor(0x8A, 0xB4, 0xF8), QColor(0x9A, 0x9A, 0x9A),
                 QColor(0x5A, 0x5A, 0x5A)});
}

QPalette ThemePalette::HighContrast() {
    return Make({QColor(Qt::black), QColor(Qt::white), QColor(Qt::black), QColor(Qt::black),
                 QColor(Qt::black), QColor(Qt::yellow), QColor(Qt::black), QColor(Qt::cyan),
                 QColor(0xC0, 0xC0, 0xC0), QColor(Qt::white)});
}

void ThemePalette::Apply(const QPalette& palette) {
    // The general palette alone does not reach classes that have a palette of their own, hence the
    // loop over class names after it.
    QApplication::setPalette(palette);
    for (const char* name :
         {"QAbstractItemView", "QAbstractSpinBox", "QAbstractButton", "QComboBox", "QHeaderView",
          "QLabel", "QLineEdit", "QMenu", "QMenuBar", "QMessageBox", "QTabBar", "QTextEdit",
          "QPlainTextEdit", "QToolButton", "QGroupBox", "QStatusBar", "QToolBar"})
        QApplication::setPalette(palette, name);
}

// The comparison is exact and case-sensitive, so "Dark" gives nothing.
std::optional<QPalette> ThemePalette::Named(const QString& name) {
    if (name == QLatin1String("dark")) return Dark();
    if (name == QLatin1String("contrast")) return HighContrast();
    return std::nullopt;
}

QString ThemePalette::TakeOption(QStringList& arguments) {
    const int at = int(arguments.indexOf(QStringLiteral("--palette")));
    if (at < 0) return {};
    const QString name = at + 1 < arguments.size() ? arguments[at + 1] : QString();
    // The name is removed along with the option: {"--palette", "dark", "x"} leaves {"x"}. As the
    // last argument, "--palette" is removed alone and the result is empty, just as when it is
    // absent.
    arguments.remove(at, at + 1 < arguments.size() ? 2 : 1);
    return name;
}

bool ThemePalette::IsDark(const QPalette& palette) {
    // Compares text and window instead of using a fixed threshold, so a desktop's own dark theme
    // is recognised too.
    return Contrast::Luminance(palette.color(QPalette::Window)) <
           Contrast::Luminance(palette.color(QPalette::WindowText));
}

void ThemePalette::LightBehind(QWidget& picture) {
    if (!IsDark(QApplication::palette())) return;
    // This replaces any style sheet the widget already had.
    picture.setStyleSheet(
        QStringLiteral("background-color: #E6EDF0; border-radius: 4px; padding: 4px;"));
}

QIcon ThemePalette::ShapeIcon(const QStyle& style, QStyle::StandardPixmap which) {
    const QIcon icon = style.standardIcon(which);
    const QPalette palette = QApplication::palette();
    if (!IsDark(palette)) return icon;
    QIcon tinted;
    // One pixmap per common size, so that the tinted icon need not be scaled from a single one.
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap = icon.pixmap(size, size);
        QPainter painter(&pixmap);
        // SourceIn keeps the transparency of the pixmap and replaces its colour, so the fill below
        // recolours the shape and leaves its surroundings clear. An icon of several colours would
        // become a single-coloured silhouette.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), palette.color(QPalette::ButtonText));
        // Painting has to end before the pixmap is handed on.
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

QColor ThemePalette::LightOnly(const QColor& light, QPalette::ColorRole role) {
    const QPalette palette = QApplication::palette();
    // Pass the role the colour is used for, such as Base behind entry text, so that it matches the
    // text drawn on it.
    return IsDark(palette) ? palette.color(role) : light;
}
