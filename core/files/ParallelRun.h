#pragma once
// Runs a few pieces of one job at once, each on its own thread. The threads take the priority
// of the calling thread (a job started at idle priority stays at idle priority).
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <string>

// Runs work(0) .. work(count - 1) at once and returns when all have ended; an exception thrown
// by a piece is thrown again here. Without `whileWaiting` work(0) runs on the calling thread;
// with it the calling thread only waits and calls it about every `interval`.
void RunParallel(int count, const std::function<void(int piece)>& work,
                 const std::function<void()>& whileWaiting = {},
                 std::chrono::milliseconds interval = std::chrono::milliseconds(20));

// Builds blocks 0 .. count - 1 of one output on `workers` threads and hands them to `take` in
// block order on the calling thread (which writes them out). `build` gets the block, the index of
// the worker (0 .. workers - 1, for state of its own) and an empty text to fill; a block's text is
// reused once taken, so only a few blocks per worker are held at once. `take` returning false stops
// the run: no further block is built or taken and RunInOrder returns false. With one worker, or one
// block, everything runs on the calling thread. An exception thrown by either is thrown again here.
using BuildBlock = std::function<void(qint64 block, int worker, std::string& text)>;
using TakeBlock = std::function<bool(qint64 block, std::string& text)>;
bool RunInOrder(qint64 count, int workers, const BuildBlock& build, const TakeBlock& take);
