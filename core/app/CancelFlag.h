#pragma once
// Cooperative stop request shared by a worker and whoever may stop it.
#include <atomic>

class CancelFlag {
public:
    void Request() { flag_.store(true, std::memory_order_relaxed); }
    bool IsRequested() const { return flag_.load(std::memory_order_relaxed); }
    void Reset() { flag_.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> flag_{false};
};
