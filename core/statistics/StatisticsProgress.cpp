/*
 * Reports the bar's position and sets when Step reports next.
 */
#include "core/statistics/StatisticsProgress.h"

#include <algorithm>

void StatisticsProgress::SetMaximum(qint64 maximum) {
    maximum_ = std::max<qint64>(maximum, 0);
    Report();
}

void StatisticsProgress::Finish() {
    position_ = maximum_;
    Report();
}

void StatisticsProgress::Report() {
    if (callback_) callback_(Progress{position_, maximum_});
    // A maximum of 50000 reports every 50 steps; below 2000, each step.
    nextReport_ = position_ + std::max<qint64>(1, maximum_ / 1000);
}
