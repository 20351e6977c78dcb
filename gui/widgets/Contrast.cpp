/*
 * Computes contrast from the luminance of two colours and uses it to replace or shift a text
 * colour until it reaches Minimum.
 */
#include "gui/widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns an sRGB channel from 0 to 1 into linear light, with a straight piece near black.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double Contrast::Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

// The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21.
double Contrast::Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrast::ReadableOn(const QColor& background, const QColor& preferred) {
    if (Ratio(background, preferred) >= Minimum) return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return Ratio(background, black) >= Ratio(background, white) ? black : white;
}

// Moves only the lightness, by 5 of 255 a step, so black or white is reached after 51 steps at
// most. A colour that is readable already takes no step.
QColor Contrast::KeepHue(const QColor& colour, const QColor& background) {
    const bool darker = Ratio(background, Qt::black) >= Ratio(background, Qt::white);
    QColor result = colour.toHsl();
    for (int step = 0; step < 100 && Ratio(background, result) < Minimum; ++step) {
        const int lightness = result.lightness() + (darker ? -5 : 5);
        result.setHsl(result.hslHue(), result.hslSaturation(), std::clamp(lightness, 0, 255));
    }
    return Ratio(background, result) >= Minimum ? result.toRgb()
                                                : ReadableOn(background, result.toRgb());
}
