#pragma once
// Waits at least `ms` milliseconds on the calling (worker) thread. Returns false early when
// `stopRequested` says yes; it is asked every few milliseconds.
#include <functional>

bool Delay(int ms, const std::function<bool()>& stopRequested = {});
