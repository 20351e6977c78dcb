// Every window stays readable in the light, the dark and the high-contrast palette: texts on
// their window, buttons, and input fields in each of their colours (valid, invalid, focused)
// reach a contrast ratio of 4.5:1.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"
#include "tests/gui/WindowGallery.h"

namespace {

// The name appears only in failure messages, so that a bad ratio can be traced to the palette it
// came up in.
struct NamedPalette {
    const char* name;
    QPalette palette;
};

// The text and background roles a widget's text is drawn with, or nothing for widgets without
// text of their own.
std::optional<std::pair<QPalette::ColorRole, QPalette::ColorRole>> Roles(const QWidget& w) {
    // An empty label matches none of the casts below and so ends at nullopt; it has no text to
    // measure.
    if (auto* label = qobject_cast<const QLabel*>(&w))
        if (!label->text().isEmpty()) return std::pair(QPalette::WindowText, QPalette::Window);
    // These three draw their caption straight on the window, not on a button face, so they are
    // measured against Window although the first two are buttons by class.
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w) ||
        qobject_cast<const QGroupBox*>(&w))
        return std::pair(QPalette::WindowText, QPalette::Window);
    // A disabled field falls through to nullopt, so it is left out here before the caller's own
    // check.
    if (auto* edit = qobject_cast<const QLineEdit*>(&w); edit && edit->isEnabled())
        return std::pair(QPalette::Text, QPalette::Base);
    if (qobject_cast<const QPushButton*>(&w))
        return std::pair(QPalette::ButtonText, QPalette::Button);
    return std::nullopt;
}

TEST(Palette, EveryWindowsTextsAndFieldsAreReadableInEveryPalette) {
    const std::vector<NamedPalette> palettes = {{"light", QApplication::style()->standardPalette()},
                                                {"dark", ThemePalette::Dark()},
                                                {"contrast", ThemePalette::HighContrast()}};
    // The palette is applied before the gallery is built, so each window is created under the
    // palette it is judged in.
    for (const NamedPalette& p : palettes) {
        ThemePalette::Apply(p.palette);
        WindowGallery gallery;
        for (const QString& name : gallery.Names()) {
            std::unique_ptr<QWidget> window = gallery.Open(name);
            ASSERT_TRUE(window) << name.toStdString();
            // findChildren goes down through all levels, so a field nested in tabs or group boxes
            // is measured as well.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                const auto roles = Roles(*w);
                // Disabled controls are left out, as contrast rules leave them out.
                if (!roles || !w->isVisible() || !w->isEnabled()) continue;
                // Colours are taken from the widget's own palette, not from p.palette. A field
                // that carries its own colours, for instance an invalid one, is thus measured with
                // what it really shows.
                const QPalette& pal = w->palette();
                const double ratio =
                    Contrast::Ratio(pal.color(roles->first), pal.color(roles->second));
                EXPECT_GE(ratio, Contrast::Minimum)
                    << p.name << " " << name.toStdString() << " " << w->metaObject()->className()
                    << " " << w->objectName().toStdString() << " text "
                    << pal.color(roles->first).name().toStdString() << " on "
                    << pal.color(roles->second).name().toStdString();
            }
        }
    }
    // Puts the standard palette back; otherwise high contrast, the last in the list, would stay
    // applied for the tests that follow.
    ThemePalette::Apply(QApplication::style()->standardPalette());
}

// TakeOption works on the list it is given: it returns the palette's name and removes both the
// option and its value, leaving the other arguments in order.
TEST(Palette, StartOptionChoosesDarkOrHighContrast) {
    struct Case {
        QStringList arguments;
        QString name;
        QStringList rest;
    };
    // The option may stand before or after other arguments. Without it the name is empty and the
    // list unchanged; as the last argument with no value it also gives an empty name, but is still
    // removed.
    const Case cases[] = {
        {{"--palette", "dark", "a.ov4"}, "dark", {"a.ov4"}},
        {{"/debug", "--palette", "contrast"}, "contrast", {"/debug"}},
        {{"a.ov4"}, "", {"a.ov4"}},
        {{"--palette"}, "", {}},
    };
    for (const Case& c : cases) {
        // A copy, because TakeOption changes its argument and the failure message needs the full
        // list.
        QStringList arguments = c.arguments;
        EXPECT_EQ(ThemePalette::TakeOption(arguments), c.name)
            << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(arguments, c.rest);
    }
    EXPECT_TRUE(ThemePalette::IsDark(*ThemePalette::Named(QStringLiteral("dark"))));
    EXPECT_TRUE(ThemePalette::IsDark(*ThemePalette::Named(QStringLiteral("contrast"))));
    EXPECT_FALSE(ThemePalette::IsDark(QApplication::style()->standardPalette()));
    // An unknown name gives an empty result, so callers have to test it before dereferencing as
    // the lines above do.
    EXPECT_FALSE(ThemePalette::Named(QStringLiteral("pink")));
}

}  // namespace
