/*
 * Maps an event's mark to its row colour; any unlisted mark falls back to white.
 */
#include "core/statistics/EventListColumn.h"

MarkColour BackgroundOfMark(int markierung) {
    switch (markierung) {
        case 2:
            return {255, 210, 165};
        case 3:
            return {255, 216, 213};
        default:
            return {255, 255, 255};
    }
}
