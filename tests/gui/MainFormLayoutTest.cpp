// The demo's column choice (scripts/run.sh) in the default 1000-pixel window: no sideways
// scrolling and every filter button on screen, in each language.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <QAbstractItemView>
#include "gui/app/MainForm.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/LogGrid.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"

// Writes a config with nine visible columns for each language, opens the main window with it and
// measures the grid. The config must be written before the window is built, and the window must be
// exposed before its geometry counts.
TEST(MainFormLayout, DemoColumnsFitTheDefaultWindowInEveryLanguage) {
    for (const char* language : {"de", "uk", "dk"}) {
        SCOPED_TRACE(language);
        QByteArray config = QByteArray("[Sprache]\r\nSprache=") + language + "\r\n[Colums]\r\n";
        for (int n : {1, 2, 3, 4, 5, 9, 12, 14, 15}) config += QByteArray::number(n) + "=1\r\n";
        config += "[ColumsWidth]\r\n15=260\r\n";
        GuiTest::WriteConfig(config);
        TMainForm form({QStringLiteral("/debug")});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_EQ(form.width(), 1000);
        LogGrid* grid = MainFormProbe(form).Grid();
        // Lets pending layout events run first. A scroll maximum of 0 then means that nothing lies
        // outside the view.
        QTest::qWait(20);
        EXPECT_EQ(grid->View()->horizontalScrollBar()->maximum(), 0);
        const QRect button = grid->Header()->FilterButtonRect(15);
        EXPECT_LE(button.right(), grid->Header()->viewport()->width());
        form.close();
    }
}
