#pragma once
// Progress of a statistics calculation as its window's bar shows it: a position that moves one
// step per row or event towards a maximum that the calculation may change on the way. Reports go
// to a callback, at most about a thousand per maximum, so that a window is not flooded. The
// callback runs on the calculating thread; a window hands each report to its own thread.
#include "core/app/Progress.h"

class StatisticsProgress {
public:
    using Callback = ProgressCallback;  // rowsDone: the position, announced: the maximum

    explicit StatisticsProgress(Callback callback) : callback_(std::move(callback)) {}

    void SetMaximum(qint64 maximum);
    void Step() {
        if (++position_ >= nextReport_) Report();
    }
    // Moves the bar to its maximum.
    void Finish();

    qint64 Position() const { return position_; }
    qint64 Maximum() const { return maximum_; }

private:
    void Report();

    Callback callback_;
    qint64 position_ = 0;
    qint64 maximum_ = 0;
    qint64 nextReport_ = 0;
};
