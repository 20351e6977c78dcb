// The grid's text stays readable on every row marking, on plain rows and on the selection, in
// the light, the dark and the high-contrast palette: each painted cell's text reaches a contrast
// ratio of 4.5:1 against the background painted under it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "core/view/ViewColumns.h"
#include "gui/grid/LogGrid.h"
#include "gui/grid/LogGridModel.h"
#include "gui/grid/RowMarking.h"
#include "gui/widgets/Contrast.h"
#include "gui/widgets/ThemePalette.h"
#include "tests/support/TestLogTable.h"

namespace {

struct NamedPalette {
    const char* name;
    QPalette palette;
};

std::vector<NamedPalette> Palettes() {
    return {{"light", QApplication::style()->standardPalette()},
            {"dark", ThemePalette::Dark()},
            {"contrast", ThemePalette::HighContrast()}};
}

// One cell painted by the grid's delegate over the view's base, in a font drawn without
// smoothing, so that every text pixel has the pen's colour.
QImage PaintCell(QAbstractItemView& view, const QModelIndex& index, bool selected) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, 400, 22);
    QFont font = view.font();
    font.setStyleStrategy(QFont::NoAntialias);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.state |= QStyle::State_Active | QStyle::State_Enabled;
    if (selected) option.state |= QStyle::State_Selected;
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(view.palette().color(QPalette::Active, QPalette::Base));
    QPainter painter(&image);
    view.itemDelegate()->paint(&painter, option, index);
    return image;
}

// The contrast of the pixel that stands out most from the background at the cell's corner.
double TextContrast(const QImage& cell) {
    const QColor background = cell.pixelColor(0, 0);
    double best = 1.0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            best = std::max(best, Contrast::Ratio(background, cell.pixelColor(x, y)));
    return best;
}

class MarkingContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One row per marking, then one row that no marking colours.
        const auto& markings = RowMarkingsInTestOrder();
        for (size_t i = 0; i < markings.size(); ++i) AddRow(markings[i].firstCode);
        AddRow(99);
        grid.AttachTable();
        for (int i = 0; i < RowMarkingCount; ++i) grid.SetMarkingEnabled(i, true);
        grid.resize(900, 400);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.activateWindow();
        grid.View()->setFocus();
    }
    void TearDown() override { ThemePalette::Apply(QApplication::style()->standardPalette()); }
    void AddRow(int code) {
        LogRecord record;
        record.Position = int(table.RowCount()) + 1;
        record.Datum = QDate(2024, 3, 1);
        record.Uhrzeit = 3600;
        record.HiddenEreignis = code;
        record.Ereignis = TestLogTable::EventText(code);
        table.Append(record);
    }
    LogTable table;
    LogGrid grid{&table};
};

TEST_F(MarkingContrastTest, EveryMarkingPlainRowAndSelectionIsReadableInEveryPalette) {
    const bool focus = grid.View()->hasFocus();
    for (const NamedPalette& p : Palettes()) {
        ThemePalette::Apply(p.palette);
        QAbstractItemView& view = *grid.View();
        for (int row = 0; row <= RowMarkingCount; ++row) {
            const QModelIndex index = grid.Model()->index(row, ViewColumns::Ereignis);
            const bool marked = row < RowMarkingCount;
            const QImage cell = PaintCell(view, index, false);
            if (marked) {
                // The marking's colour itself is fixed; only the text on it may change.
                ASSERT_EQ(cell.pixelColor(0, 0),
                          QColor(RowMarkingsInTestOrder()[size_t(row)].colour))
                    << p.name << " row " << row;
            }
            EXPECT_GE(TextContrast(cell), Contrast::Minimum)
                << p.name << (marked ? " marking " : " plain row ")
                << (marked ? RowMarkingsInTestOrder()[size_t(row)].key : "");
            if (focus) {
                EXPECT_GE(TextContrast(PaintCell(view, index, true)), Contrast::Minimum)
                    << p.name << " selected row " << row;
            }
        }
    }
    if (!focus) GTEST_SKIP() << "no keyboard focus on this platform: selection not checked";
}

}  // namespace
