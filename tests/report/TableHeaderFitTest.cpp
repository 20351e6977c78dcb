#include <gtest/gtest.h>

#include <numeric>

#include "core/report/TableHeaderFit.h"

namespace {

// Every letter half a point wide per point of font size: 10 letters at 6 pt take 30 points.
double Measure(const QString& text, double points) {
    return double(text.size()) * points * 0.5;
}

double Sum(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

TEST(TableHeaderFit, CaptionsWrapAtBlanksAndShrinkBeforeAColumnWidens) {
    // "Turn off calendar" wraps at its blanks in the largest font.
    TableHeaderFit fit = TableHeaderFit::Of({{"Turn off calendar", 40}, {"WEA", 40}}, 3, Measure);
    EXPECT_EQ(fit.points, 7.5);
    EXPECT_EQ(fit.lines[0], QStringList({"Turn off", "calendar"}));
    EXPECT_EQ(fit.widths, std::vector<double>({40, 40}));

    // 12 letters need 48 points at 7.5 pt but only 39 at 6 pt: the font shrinks, no column moves.
    fit = TableHeaderFit::Of({{"Lastmanageme", 40}, {"WEA", 40}}, 3, Measure);
    EXPECT_LT(fit.points, 7.5);
    EXPECT_GE(fit.points, 6.0);
    EXPECT_EQ(fit.widths, std::vector<double>({40, 40}));
    EXPECT_EQ(fit.lines[0], QStringList({"Lastmanageme"}));
}

TEST(TableHeaderFit, AWordTooWideEvenSmallTakesRoomFromTheWidestColumns) {
    // "Fledermausschutz" (16 letters) needs 48 + 3 points at 6 pt; its column has 40.
    const TableHeaderFit fit = TableHeaderFit::Of(
        {{"WEA", 30, 20}, {"Fledermausschutz", 40}, {"Gesamtstandzeit", 60, 40}, {"x", 70, 65}}, 3,
        Measure);
    EXPECT_EQ(fit.points, 6.0);
    EXPECT_EQ(fit.lines[1], QStringList({"Fledermausschutz"}));
    EXPECT_DOUBLE_EQ(fit.widths[1], 51);
    // The widest column gives what it has beyond its cells (5), the next widest the rest.
    EXPECT_DOUBLE_EQ(fit.widths[3], 65);
    EXPECT_DOUBLE_EQ(fit.widths[2], 54);
    EXPECT_DOUBLE_EQ(fit.widths[0], 30);
    EXPECT_DOUBLE_EQ(Sum(fit.widths), 200);
}

TEST(TableHeaderFit, WithNoRoomToSpareTheTableGrowsAndTheWordStaysWhole) {
    const TableHeaderFit fit =
        TableHeaderFit::Of({{"Flagermusbeskyttelse", 40}, {"Stoppetid", 40, 40}}, 3, Measure);
    EXPECT_EQ(fit.lines[0], QStringList({"Flagermusbeskyttelse"}));
    EXPECT_DOUBLE_EQ(fit.widths[0], 63);
    EXPECT_DOUBLE_EQ(fit.widths[1], 40);
}

}  // namespace
