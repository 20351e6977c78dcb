// No text is cut off in any window at the screen's scale: every label, check box, radio button
// and push button is at least as large as its text needs. ctest runs these cases at
// QT_SCALE_FACTOR 1.5 and 2 and with fonts of a 144 dpi screen (QT_FONT_DPI), where pixel sizes
// that do not follow the font show up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "tests/gui/WindowGallery.h"

namespace {

// Room the widget lacks for its text, in pixels (0 when it fits).
int Missing(const QWidget& w) {
    const QFontMetrics metrics = w.fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return 0;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) return std::max(0, label->heightForWidth(w.width()) - w.height());
        const QSize text = metrics.size(Qt::TextShowMnemonic, label->text());
        return std::max({0, text.width() - room.width(), text.height() - room.height()});
    }
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        const QSize hint = w.sizeHint();
        return std::max({0, hint.width() - w.width(), hint.height() - w.height()});
    }
    if (auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty()) return 0;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int text = metrics.size(Qt::TextShowMnemonic, button->text()).width();
        return std::max(
            {0, text + icon + 4 - button->width(), metrics.height() - button->height()});
    }
    return 0;
}

TEST(Scale, NoWindowCutsItsTexts) {
    WindowGallery gallery;
    for (const QString& name : gallery.Names()) {
        std::unique_ptr<QWidget> window = gallery.Open(name);
        ASSERT_TRUE(window) << name.toStdString();
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            EXPECT_EQ(Missing(*w), 0) << name.toStdString() << " " << w->metaObject()->className()
                                      << " " << w->objectName().toStdString() << " " << w->width()
                                      << "x" << w->height() << " scale " << w->devicePixelRatioF();
        }
    }
}

}  // namespace
