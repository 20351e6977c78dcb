#pragma once
// A mapped file that another process shrinks raises SIGBUS when a page past its new end is read.
// While a guard is alive, such a fault inside its stretch does not end the program: the pages
// from the faulting one to the end of the stretch read as zeros from then on, and the guard tells
// that the file shrank. A fault anywhere else goes on to the handler that was there before.
#include <cstddef>

class MappingGuard {
public:
    MappingGuard(const void* data, size_t bytes);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    // False when the stretch could not be guarded (too many at once): do not read it mapped.
    bool Active() const { return slot_ >= 0; }
    // A page of the stretch was gone when it was read.
    bool Faulted() const;

private:
    int slot_ = -1;
};
