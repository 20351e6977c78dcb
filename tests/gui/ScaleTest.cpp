// No text is cut off in any window at the screen's scale: every label, check box, radio button
// and push button is at least as large as its text needs. ctest runs these cases once more at
// QT_SCALE_FACTOR 1.5 and 2, where rounding of fractional scales and sizes that do not follow the
// font would show up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "gui/statistics/DowntimeChartsPage.h"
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

// The measure itself: controls squeezed below their text are caught, roomy ones are not.
TEST(Scale, SqueezedControlsAreCaught) {
    QWidget window;
    QLabel label(QStringLiteral("Schattenwurfmodul: SWM 4711"), &window);
    QPushButton button(QStringLiteral("Zusammenfügen"), &window);
    QCheckBox box(QStringLiteral("Aktiv"), &window);
    for (QWidget* w : std::initializer_list<QWidget*>{&label, &button, &box}) {
        w->resize(w->sizeHint());
        EXPECT_EQ(Missing(*w), 0) << w->metaObject()->className();
        w->resize(w->sizeHint().width() / 2, w->sizeHint().height());
        EXPECT_GT(Missing(*w), 0) << w->metaObject()->className();
    }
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

// The stop timeline names each cause beside its lane; a lane lower than its name's line shows
// "..." instead of the name. The bar chart above lists every cause in its legend.
TEST(Scale, DowntimeChartsHaveRoomForTheirCauses) {
    WindowGallery gallery;
    std::unique_ptr<QWidget> window =
        gallery.Open(QStringLiteral("statistik-standzeiten-diagramme"));
    ASSERT_TRUE(window);
    auto* page = window->findChild<DowntimeChartsPage*>();
    ASSERT_TRUE(page);
    QChart* chart = page->TimelineChart()->chart();
    const auto axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* lanes = qobject_cast<QCategoryAxis*>(axes.first());
    ASSERT_TRUE(lanes);
    const double lane = chart->plotArea().height() / double(lanes->count());
    // The chart's text items keep a margin of 4 above and below the line.
    EXPECT_GE(lane, QFontMetricsF(lanes->labelsFont()).height() + 8)
        << "plot " << chart->plotArea().height() << " for " << lanes->count() << " lanes";
    QLegend* legend = page->CauseChart()->chart()->legend();
    const qsizetype entries = legend->markers().size();
    // An entry takes its line and half a line of space.
    EXPECT_GE(legend->geometry().height(), entries * QFontMetricsF(legend->font()).height() * 1.5)
        << entries << " causes in " << legend->geometry().height();
}

}  // namespace
