/*
 * Runs work on threads that live for one call only. RunParallel starts a piece per index and
 * counts them down; RunInOrder lets workers claim blocks from a shared counter and build them into
 * a ring of slots, which the calling thread empties in block order. Where threads run, one mutex
 * guards the shared state, and the first exception caught is thrown again only after the join, as
 * the threads use the caller's locals.
 */
#include "core/files/ParallelRun.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void RunParallel(int count, const std::function<void(int)>& work,
                 const std::function<void()>& whileWaiting, std::chrono::milliseconds interval) {
    if (count <= 0) return;
    std::mutex mutex;
    std::condition_variable ended;
    int running = count;
    std::exception_ptr failure;
    auto piece = [&](int index) {
        // Caught here because an exception leaving a thread ends the program. The count goes down
        // in either case, or the caller would wait forever.
        std::exception_ptr thrown;
        try {
            work(index);
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        if (thrown && !failure) failure = thrown;
        --running;
        ended.notify_all();
    };
    const int first = whileWaiting ? 0 : 1;
    std::vector<std::thread> threads;
    threads.reserve(size_t(count));
    for (int i = first; i < count; ++i) threads.emplace_back(piece, i);
    if (first == 1) piece(0);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            if (!whileWaiting) {
                ended.wait(lock);
                continue;
            }
            if (ended.wait_for(lock, interval, [&] { return running == 0; })) break;
            // Unlocked during the callback, so that pieces can end meanwhile.
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

bool RunInOrder(qint64 count, int workers, const BuildBlock& build, const TakeBlock& take) {
    if (workers <= 1 || count <= 1) {
        std::string text;
        for (qint64 block = 0; block < count; ++block) {
            text.clear();
            build(block, 0, text);
            if (!take(block, text)) return false;
        }
        return true;
    }
    // Block b is built into slot b % window; it can be claimed once block b - window was taken.
    // A slot to a cache line: the workers append to their texts at once.
    struct alignas(64) Slot {
        std::string text;
        qint64 block = -1;  // the block whose text is ready in it
    };
    const qint64 window = 2 * qint64(workers);
    std::vector<Slot> slots{size_t(window)};
    std::mutex mutex;
    std::condition_variable changed;
    qint64 next = 0;   // the next block to claim
    qint64 taken = 0;  // blocks handed to `take`
    bool stop = false;
    std::exception_ptr failure;
    auto fail = [&](std::exception_ptr thrown) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = thrown;
        stop = true;
        changed.notify_all();
    };
    auto work = [&](int worker) {
        for (;;) {
            qint64 block;
            {
                std::unique_lock lock(mutex);
                // With 4 workers the window is 8: block 8 shares slot 0 with block 0 and waits
                // until taken is 1, when the text of block 0 is no longer in use.
                changed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (stop || next >= count) return;
                block = next++;
            }
            // Filled without the lock, since no other thread touches this text until slot.block
            // names the block.
            Slot& slot = slots[size_t(block % window)];
            slot.text.clear();
            try {
                build(block, worker, slot.text);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            const std::lock_guard lock(mutex);
            slot.block = block;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i) threads.emplace_back(work, i);
    for (qint64 block = 0; block < count; ++block) {
        Slot& slot = slots[size_t(block % window)];
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop || slot.block == block; });
            if (stop) break;
        }
        bool more = false;
        try {
            // The text needs no lock here either, as its slot cannot be claimed again before taken
            // moves on.
            more = take(block, slot.text);
        } catch (...) {
            // Setting stop wakes workers that wait for a free slot; without it the join below
            // would not return.
            fail(std::current_exception());
            break;
        }
        const std::lock_guard lock(mutex);
        taken = block + 1;
        // A false from take counts even on the last block: the result is then false although every
        // block was taken.
        stop = stop || !more;
        changed.notify_all();
        if (stop) break;
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    return !stop;
}
