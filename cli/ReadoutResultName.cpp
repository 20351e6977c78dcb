/*
 * Maps each readout result to a fixed word; Cancelled leaves the switch by break and so shares the
 * final return with a value outside the listed cases.
 */
#include "cli/ReadoutResultName.h"

const char* ReadoutResultName(ReadoutResult result) {
    switch (result) {
        case ReadoutResult::Finished:
            return "finished";
        case ReadoutResult::ConnectionLost:
            return "connection-lost";
        case ReadoutResult::UnknownProtocol:
            return "unknown-protocol";
        case ReadoutResult::RowLimit:
            return "row-limit";
        case ReadoutResult::Cancelled:
            break;
    }
    return "cancelled";
}
