#pragma once
// Readability of text on a background: the contrast ratio of two colours as WCAG 2 defines it
// (1 to 21), and the choice of a text colour that reaches the ratio needed for normal text.
#include <QColor>

class Contrast {
public:
    // The ratio normal-sized text needs against its background.
    static constexpr double Minimum = 4.5;

    // Relative luminance of an sRGB colour, 0 (black) to 1 (white).
    static double Luminance(const QColor& colour);
    static double Ratio(const QColor& a, const QColor& b);
    // `preferred` when it is readable on `background`; otherwise black or white, whichever
    // contrasts more. Fixed colours (row markings, field colours) keep their look this way while
    // the text follows the desktop's palette wherever that stays readable.
    static QColor ReadableOn(const QColor& background, const QColor& preferred);
    // `colour` made darker (on a light background) or lighter (on a dark one) until it is
    // readable there: a red warning stays red, in any palette.
    static QColor KeepHue(const QColor& colour, const QColor& background);
};
