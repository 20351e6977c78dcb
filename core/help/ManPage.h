#pragma once
// A help document as a manual page (man(7) macros), for section 1.
#include <QString>

#include "core/help/HelpDocument.h"

class ManPage {
public:
    // `date` and `version` go into the page's title line.
    static QString Render(const HelpDocument& doc, const QString& date, const QString& version);
    // Text made safe for roff: backslashes, minus signs, leading dots, and every character
    // beyond ASCII as a named glyph, so the page reads the same in every input encoding.
    static QString Escape(const QString& text);
};
