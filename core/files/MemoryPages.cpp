/*
 * Hands out heap blocks, aligned for huge pages when large ones are asked for, and has Linux load
 * mapped pages early. Both madvise calls are hints whose failure is ignored.
 */
#include "core/files/MemoryPages.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace MemoryPages {

#ifdef __linux__
namespace {
constexpr size_t HugePage = size_t(1) << 21;
constexpr size_t Page = 4096;
}  // namespace
#endif

void* Allocate(size_t bytes, bool large) {
    void* block = nullptr;
#ifdef __linux__
    if (large && bytes >= HugePage) {
        // Rounded up to a multiple of the alignment for aligned_alloc: 3 MiB becomes 4 MiB.
        const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        block = std::aligned_alloc(HugePage, rounded);
        if (block) madvise(block, rounded, MADV_HUGEPAGE);
    }
#else
    (void)large;
#endif
    // Also the fallback when the aligned allocation failed. At least 1 byte is asked for, as
    // malloc(0) may return null.
    if (!block) block = std::malloc(bytes > 0 ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void Free(void* block) {
    std::free(block);
}

void Prefault(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_READ)
    // madvise needs a page-aligned start, so it is rounded down.
    const auto start = reinterpret_cast<uintptr_t>(data) / Page * Page;
    const auto end = reinterpret_cast<uintptr_t>(data) + bytes;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace MemoryPages
