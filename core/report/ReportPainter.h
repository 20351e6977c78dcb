#pragma once
// Draws a laid-out page with a QPainter: the same code for PDF, printer and preview.
#include "core/report/ReportPage.h"

class QPainter;

namespace ReportPainter {
// Paints `page` with its top left corner at the painter's origin, `pixelsPerUnit` device
// pixels per report unit (1/96 inch). Text stays text on devices that keep it (PDF).
void Paint(QPainter& painter, const ReportPage& page, double pixelsPerUnit);
}  // namespace ReportPainter
