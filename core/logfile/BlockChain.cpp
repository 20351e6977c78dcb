/*
 * Passes values along a row of atomic slots, one per block plus one, so that the last block can
 * call Pass as well.
 */
#include "core/logfile/BlockChain.h"

BlockChain::BlockChain(qint64 count, int first)
    : values_(std::make_unique<std::atomic<int>[]>(size_t(count + 1))) {
    values_[0].store(first, std::memory_order_relaxed);
    for (qint64 b = 1; b <= count; ++b) values_[b].store(Pending, std::memory_order_relaxed);
}

int BlockChain::Wait(qint64 block) const {
    std::atomic<int>& slot = values_[block];
    int value = slot.load(std::memory_order_acquire);
    while (value == Pending) {
        slot.wait(Pending, std::memory_order_acquire);
        value = slot.load(std::memory_order_acquire);
    }
    return value;
}

void BlockChain::Pass(qint64 block, int value) {
    std::atomic<int>& slot = values_[block + 1];
    // Release pairs with the acquire in Wait: whatever a block wrote before Pass is visible to its
    // successor.
    slot.store(value, std::memory_order_release);
    slot.notify_all();
}
