#pragma once
// How far a statistics calculation got: a stop request leaves its window as far as it was filled.
enum class StatisticsStage {
    Period,  // stopped while collecting: only the period is known
    Lists,   // stopped after collecting: the lists (and the chooser) are known, no figures
    Done,    // the calculation ran to its end
};
