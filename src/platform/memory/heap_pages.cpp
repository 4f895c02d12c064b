#include "platform/memory/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace HeapPages {

namespace {

// The largest block glibc's own sliding threshold would keep in the heap on this platform.
constexpr size_t kLargestHeapBlock = size_t(32) << 20;
// Larger than any free space at the top of a young heap, so that it makes the heap grow.
constexpr size_t kGrowBlock = size_t(4) << 20;
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
// A heap block's header: the size of the block below it and its own.
constexpr uintptr_t kBlockHeader = 2 * sizeof(size_t);

// The span of the heap its allocations are kept off; never written, it costs address space only.
// Volatile: nothing reads it, and the compiler would otherwise drop the allocation.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
void* volatile keptOff = nullptr;

uintptr_t PageSize() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? uintptr_t(size) : uintptr_t(4096);
}

}  // namespace

bool UseLargePages(size_t reserveBytes) {
    if (mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock)) == 0) return false;
    // Memory freed stays in the heap, where it is already backed, until twice the reserve is free.
    mallopt(M_TRIM_THRESHOLD, int(2 * reserveBytes));
    mallopt(M_TOP_PAD, int(reserveBytes));
    // Volatile: the compiler would otherwise drop the allocation as unused.
    void* volatile block = std::malloc(kGrowBlock);
    if (block == nullptr) return false;
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    std::free(block);
    // Grown in one piece, the heap ends the reserve above the block; a heap made of mappings (the
    // break could not move) is left as it is.
    if (end <= begin || end - begin < reserveBytes || end - begin > reserveBytes + 2 * kGrowBlock) {
        return false;
    }
    const uintptr_t page = PageSize();
    const uintptr_t first = begin & ~(page - 1);
    if (madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) != 0) return false;
    // Growing the heap wrote the header of its free top just above the block, before the advice:
    // the 2 MB page that header lies in is made of small pages for good, as is the rest of the
    // one the heap started in. A block reaching from the top to the next 2 MB boundary above the
    // header keeps the heap's next allocations off both, so that they start on a fresh large page.
    const uintptr_t fresh =
        (begin + kGrowBlock + kBlockHeader + kLargePage - 1) & ~(kLargePage - 1);
    // glibc counts a block from its header and lends it the first word of the next one.
    keptOff = std::malloc(fresh - begin + sizeof(size_t));
    return true;
}

}  // namespace HeapPages
