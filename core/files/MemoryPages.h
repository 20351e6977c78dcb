#pragma once
// The platform layer for large blocks of memory: rows of big tables and mapped files.
#include <cstddef>

namespace MemoryPages {
// A block of `bytes`; with `large`, in huge pages where the system offers them (a million rows
// then fault in 50 pages instead of 25,000). Throws std::bad_alloc when there is no memory.
void* Allocate(size_t bytes, bool large);
void Free(void* block);
// Asks the system to map the pages of a mapped file now, in one go, rather than on first touch.
void Prefault(const void* data, size_t bytes);
}  // namespace MemoryPages
