/*
 * Spreads `count` calls of one function over threads, counts them down under a mutex and hands the
 * first failure back once every thread is joined.
 */
#include "core/app/ParallelRun.h"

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
        // An exception that left a std::thread would end the program, so it is caught here and
        // carried out as a pointer.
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
    // For count 3 this starts threads for 0, 1 and 2 with `whileWaiting`, but only for 1 and 2
    // without it.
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
            // Unlocked during the callback, so pieces that end meanwhile can count down.
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
    }
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}
