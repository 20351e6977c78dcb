// Pictures of every window, to look at them at a scale and in a palette; not a check. Run once
// per scale and palette under a real X server, e.g.
//   QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 ORVANE4_SHOTS=<folder> ORVANE4_SHOT_PALETTE=dark \
//       xvfb-run -a -s "-screen 0 1400x900x24" test_gui --gtest_also_run_disabled_tests \
//       --gtest_filter='AllWindowsScreenshots.*'
// It writes <window>-<scale>x-<palette>.png (light, dark or contrast) into that folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTest>

#include "gui/widgets/ThemePalette.h"
#include "tests/gui/WindowGallery.h"

TEST(AllWindowsScreenshots, DISABLED_Write) {
    const QString folder = qEnvironmentVariable("ORVANE4_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "ORVANE4_SHOTS names no folder";
    QString palette = qEnvironmentVariable("ORVANE4_SHOT_PALETTE");
    if (const std::optional<QPalette> chosen = ThemePalette::Named(palette))
        ThemePalette::Apply(*chosen);
    else
        palette = QStringLiteral("light");
    WindowGallery gallery;
    for (const QString& name : gallery.Names()) {
        std::unique_ptr<QWidget> window = gallery.Open(name);
        ASSERT_TRUE(window) << name.toStdString();
        window->move(0, 0);
        QTest::qWait(300);
        const QString file = QStringLiteral("%1/%2-%3x-%4.png")
                                 .arg(folder, name)
                                 .arg(window->devicePixelRatioF())
                                 .arg(palette);
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
}
