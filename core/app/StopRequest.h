#pragma once
// The one way to ask a long job (load, save, merge, import, readout, statistics, export) to stop.
// Whoever may stop the job calls Request(); the job polls IsRequested() between steps. A request
// may carry the wish to tell a peer (the module's abort command); the first request wins. A job
// may also follow an outer request (the command line's SIGINT/SIGTERM), which counts as its own.
#include <atomic>

class StopRequest {
public:
    enum class Kind { None, Quiet, Abort };

    explicit StopRequest(const StopRequest* outer = nullptr) : outer_(outer) {}
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // Thread- and signal-safe; a second request does not change the first one's kind.
    void Request(Kind kind = Kind::Quiet) {
        int expected = int(Kind::None);
        kind_.compare_exchange_strong(expected, int(kind), std::memory_order_relaxed);
    }
    bool IsRequested() const { return Requested() != Kind::None; }
    // The kind of the request: this one's own, otherwise the outer one's.
    Kind Requested() const {
        const Kind own = Kind(kind_.load(std::memory_order_relaxed));
        if (own != Kind::None || !outer_) return own;
        return outer_->Requested();
    }
    void Reset() { kind_.store(int(Kind::None), std::memory_order_relaxed); }

private:
    std::atomic<int> kind_{int(Kind::None)};
    const StopRequest* outer_;
};
