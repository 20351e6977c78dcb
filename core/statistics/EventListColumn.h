#pragma once
// Layout of a column of an event list and the background of a row by its mark.
#include <QtCore/qnamespace.h>
#include <QString>

struct EventListColumn {
    QString CaptionKey;  // Collection key of the list window's translation table
    int Width;           // pixels; 0 = the list's default, -1 = the rest of the width
    Qt::AlignmentFlag Alignment;
};

struct MarkColour {
    int Red;
    int Green;
    int Blue;
    bool operator==(const MarkColour&) const = default;
};

// Background of an event-list row: light orange for an assumed event (2), light red for an
// unpaired one (3), white otherwise. The text is black on every background.
MarkColour BackgroundOfMark(int markierung);
