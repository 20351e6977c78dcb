// Pictures of the real grid for the documentation, not a check: run under a display with
//   test_grid --gtest_also_run_disabled_tests --gtest_filter='GridScreenshots.*'
// It writes docs/grid-*.png into the source tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "core/app/EventText.h"
#include "core/log/EventCatalogue.h"
#include "core/log/LogTable.h"
#include "gui/grid/GridFilterPopup.h"
#include "gui/grid/GroupView.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "testlog/LogGenerator.h"

namespace {

// Ends in a slash, so the tests append plain file names to it; the folder comes from the build's
// source directory, not from the directory the test runs in.
const QString Docs = QStringLiteral(ORVANE4_SOURCE_DIR "/docs/");

// Moves grid and table to another language together. The detach comes first so that the grid shows
// no rows while their event texts are rewritten beneath it, and the attach comes last so that it
// reads the new texts.
void Switch(LogGrid& grid, LogTable& table, const QString& language) {
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(language);
    grid.DetachTable();
    table.RewriteEventTexts([&](int code) { return FormatEventText(code, texts); },
                            QStringLiteral("  "));
    grid.SetLanguage(language);
    grid.AttachTable();
}

// Finds filter keys by comparing display texts, so language must be the one the table's event
// texts are in. Codes that no offered row carries are dropped silently, and the keys come in the
// order of FilterValues, not of codes.
std::vector<qint64> KeysOfCodes(const LogGridModel& model, int column, const QString& language,
                                std::initializer_list<int> codes) {
    TranslationTable texts(QStringLiteral("LogTexts"));
    texts.SetLanguage(language);
    QStringList wanted;
    for (int code : codes) wanted << FormatEventText(code, texts);
    std::vector<qint64> keys;
    for (qint64 key : model.FilterValues(column))
        if (wanted.contains(model.ValueText(column, key))) keys.push_back(key);
    return keys;
}

TEST(GridScreenshots, DISABLED_WriteDocsPictures) {
    QDir().mkpath(Docs);
    LogTable table;
    LogGeneratorOptions options;
    options.StartDate = QDate(2024, 6, 1);
    options.Days = 30;
    LogGenerator::FillDays(table, options);

    // Declared after the table it points to, so it is destroyed before it.
    LogGrid grid(&table);
    grid.resize(1250, 640);
    grid.ApplySettings(WindowSettings{});
    grid.AttachTable();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::qWait(100);
    ASSERT_TRUE(grid.grab().save(Docs + QStringLiteral("grid-first-start.png")));

    WindowSettings settings;
    for (int n : {1, 2, 3, 4, 5, 7, 9, 10, 12, 14, 15}) settings.Colums[size_t(n)] = true;
    // The general width comes first; filling after the single widths would overwrite them.
    settings.ColumsWidth.fill(95);
    settings.ColumsWidth[15] = 300;
    settings.ColumsWidth[5] = 110;
    settings.ColumsWidth[9] = 135;
    settings.ColumsWidth[10] = 120;
    settings.ErweiteterFilter = true;
    for (const char* key : {"StopWEA", "StartWEA", "StopWeaSchattenwurf", "StartWeaSchattenwurf",
                            "Schattenwurf", "SchattenwurfEnde", "StopWeaFledermausschutz",
                            "StartWeaFledermausschutz", "Sonnenaufgang", "Sonnenuntergang"})
        settings.RowColors[QString::fromLatin1(key)] = true;
    grid.ApplySettings(settings);

    for (const QString& language :
         {QStringLiteral("de"), QStringLiteral("uk"), QStringLiteral("dk")}) {
        // Must precede KeysOfCodes below, which finds nothing if the table still holds the
        // previous language's texts.
        Switch(grid, table, language);
        grid.ClearFilter();
        grid.ClearGrouping();
        LogGridModel* model = grid.Model();
        // Set before the event filter, so column 15 then offers just the events of rows whose
        // column 4 is 1.
        model->SetColumnFilter(4, {1});
        model->SetColumnFilter(
            15, KeysOfCodes(*model, 15, language, {2, 3, 5, 7, 16, 17, 28, 35, 86, 87}));
        grid.SortByColumn(2, Qt::AscendingOrder);
        grid.GroupByColumn(1);
        // With grouping on, the top-level rows are groups; the first three are opened, which
        // includes the one holding the current cell set below.
        for (int row = 0; row < 3; ++row) grid.Grouped()->expand(model->index(row, 0));
        grid.activateWindow();
        grid.View()->setFocus();
        // Second row inside the second group, at column 4.
        grid.View()->setCurrentIndex(model->index(1, 4, model->index(1, 0)));
        QTest::qWait(100);
        ASSERT_TRUE(grid.grab().save(Docs + QStringLiteral("grid-%1.png").arg(language)));
    }

    // The filter drop-down of the event column, open over the grid (German).
    Switch(grid, table, QStringLiteral("de"));
    GridFilterPopup* popup = grid.ShowFilterPopup(15);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(100);
    // The drop-down is a window of its own and would be absent from grid.grab(), so the screen is
    // photographed over the rectangle that encloses both frames. Whatever else lies over that area
    // gets into the picture.
    const QRect area = grid.frameGeometry().united(popup->frameGeometry());
    QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                  area.width(), area.height());
    ASSERT_TRUE(screen.save(Docs + QStringLiteral("grid-filter-dropdown-de.png")));
    popup->close();
}

}  // namespace

namespace {

// Waits for someone at the display (or xdotool) to drag the WEA header into the group-by box
// and back: grid at 0,0, 900 x 400, WEA header at x 160..240.
TEST(GridScreenshots, DISABLED_WaitForHeaderDragToGroupBox) {
    LogTable table;
    LogGeneratorOptions options;
    options.Days = 5;
    LogGenerator::FillDays(table, options);
    LogGrid grid(&table);
    WindowSettings settings;
    for (int n : {1, 2, 4, 15}) settings.Colums[size_t(n)] = true;
    settings.ErweiteterFilter = true;
    grid.ApplySettings(settings);
    grid.AttachTable();
    // Without a frame the header starts at the window's own origin, so the screen positions given
    // above hold.
    grid.setWindowFlags(Qt::FramelessWindowHint);
    grid.setGeometry(0, 0, 900, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Keeps the event loop running so that the drag can arrive, and gives up after 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.Model()->GroupColumns().empty(); }, 30000));
    EXPECT_EQ(grid.Model()->GroupColumns(), (std::vector<int>{4}));
    QTest::qWait(200);
    grid.grab().save(Docs + QStringLiteral("grid-grouped-by-drag.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Model()->GroupColumns().empty(); }, 30000));
}

}  // namespace
