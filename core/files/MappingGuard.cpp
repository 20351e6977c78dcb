/*
 * On Linux, keeps a fixed table of guarded memory stretches that a SIGBUS handler searches. A
 * MappingGuard claims a slot, publishes its stretch there and withdraws it on destruction;
 * OnBusError puts zero pages over the lost part of a matching stretch and marks the slot, which
 * Faulted then reads. On other platforms the guard counts as active and never reports a fault.
 */
#include "core/files/MappingGuard.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#ifdef __linux__
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#ifdef __linux__

namespace {

constexpr int SlotCount = 64;

// Read by the signal handler: plain atomics only, no locks.
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};

Slot slots[SlotCount];
uintptr_t pageSize = 4096;
struct sigaction previous;

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end) continue;
        // For a stretch ending at 0x12345 with pages of 4096 bytes, a fault at 0x11010 gives page
        // 0x11000 and last 0x13000, so two pages are replaced. MAP_FIXED puts them over the old
        // mapping.
        const uintptr_t page = address & ~(pageSize - 1);
        const uintptr_t last = (end + pageSize - 1) & ~(pageSize - 1);
        void* zeros = mmap(reinterpret_cast<void*>(page), last - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        slot.faulted.store(true, std::memory_order_release);
        return;  // the read is repeated and now finds zeros
    }
    // Not ours: as if this handler had never been there.
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        // The read is repeated, faults again and ends the program as it always would.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(SIGBUS, &standard, nullptr);
    }
}

void Install() {
    // One handler serves all guards and stays installed; pageSize is set before it can run.
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previous);
    });
}

}  // namespace

MappingGuard::MappingGuard(const void* data, size_t bytes) {
    if (!data || bytes == 0) return;
    Install();
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        // The exchange lets only one thread win a free slot. With none free, slot_ stays -1 and
        // Active() is false.
        if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
        const auto begin = reinterpret_cast<uintptr_t>(data);
        slots[i].faulted.store(false, std::memory_order_relaxed);
        // begin is stored last: a nonzero begin is what makes the handler consider the slot, and
        // it must find the matching end by then.
        slots[i].end.store(begin + bytes, std::memory_order_release);
        slots[i].begin.store(begin, std::memory_order_release);
        slot_ = i;
        return;
    }
}

MappingGuard::~MappingGuard() {
    if (slot_ < 0) return;
    Slot& slot = slots[slot_];
    // begin is cleared first so that the handler passes over the slot, and used last so that no
    // new guard claims it half cleared.
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    slot.used.store(false, std::memory_order_release);
}

bool MappingGuard::Faulted() const {
    return slot_ >= 0 && slots[slot_].faulted.load(std::memory_order_acquire);
}

#else

// Elsewhere a mapped file cannot be shrunk while it is mapped.
MappingGuard::MappingGuard(const void*, size_t) : slot_(0) {}
MappingGuard::~MappingGuard() = default;
bool MappingGuard::Faulted() const {
    return false;
}

#endif
