#pragma once
// The word of a readout's end in the JSON of readout, oplog and archive readout.
#include "core/module/ReadoutTypes.h"

// "finished", "connection-lost", "unknown-protocol", "row-limit" or "cancelled".
const char* ReadoutResultName(ReadoutResult result);
