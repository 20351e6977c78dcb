#pragma once
// Hands a small value from each block of a job to the next, in block order, while the blocks are
// worked on several threads: a block that needs what the blocks before it came to (a running
// position, say) waits for its predecessor's value, passes its own on at once, and does the rest
// of its work in parallel with the others.
#include <QtGlobal>
#include <atomic>
#include <memory>

class BlockChain {
public:
    // Passed by a block that could not finish; every later Wait returns it at once.
    static constexpr int Broken = -1;

    // `first` is what block 0 receives; values are at least 0.
    BlockChain(qint64 count, int first);

    // What block `block` - 1 passed on (or `first`); waits until it has.
    int Wait(qint64 block) const;
    // Block `block` passes on `value` (or Broken) to block `block` + 1.
    void Pass(qint64 block, int value);

private:
    static constexpr int Pending = -2;
    std::unique_ptr<std::atomic<int>[]> values_;  // values_[b]: what block b receives
};
