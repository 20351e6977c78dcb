#pragma once
// Runs a few pieces of one job at once, each on its own thread. The threads take the priority
// of the calling thread (a job started at idle priority stays at idle priority).
#include <chrono>
#include <functional>

// Runs work(0) .. work(count - 1) at once and returns when all have ended; an exception thrown
// by a piece is thrown again here. Without `whileWaiting` work(0) runs on the calling thread;
// with it the calling thread only waits and calls it about every `interval`.
void RunParallel(int count, const std::function<void(int piece)>& work,
                 const std::function<void()>& whileWaiting = {},
                 std::chrono::milliseconds interval = std::chrono::milliseconds(20));
