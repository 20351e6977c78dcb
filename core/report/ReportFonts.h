#pragma once
// The report's fonts. Where the layout names Arial the report uses Liberation Sans, which has
// Arial's widths, so a column holds the same text on every machine. Fonts are sized in
// sixteenths of a report unit (1/96 inch) so that a point size maps onto whole pixels without
// rounding away the widths; painting scales by 1/16 back.
#include <QFont>
#include <QString>

namespace ReportFonts {
// Sixteenths of a report unit per unit.
inline constexpr double SubUnits = 16.0;
// The family the report paints with (loaded from the system's font files when the font
// database does not know it yet). Needs a QGuiApplication.
QString Family();
// Arial-metric font of `points` size, sized in sub-units.
QFont Font(double points, bool bold);
}  // namespace ReportFonts
