// How the main program's heap takes its memory from the system. On some hosts (virtual machines
// above all) the first write to each fresh 4 KB page traps into the kernel and costs several
// microseconds: a start of the program writes thousands of fresh pages, and the main window's
// first paint alone fills a 2.5 MB picture of itself. Backed by 2 MB pages, the same memory costs
// a fraction of that.
#pragma once

#include <cstddef>

namespace HeapPages {

// What the heap is grown by at once and kept advised for large pages.
inline constexpr size_t kReserveBytes = size_t(64) << 20;

// Keeps blocks of up to 32 MB (a window's picture among them) in the heap instead of mappings of
// their own, keeps freed memory there for reuse, grows the heap by reserveBytes now and asks the
// kernel to back that span with transparent huge pages. The heap's next allocations start on the
// first 2 MB page no write has touched yet; the few megabytes skipped below it stay address space
// only. Call it first thing in main(), before any thread starts. False when the heap could not be
// grown in one piece or the kernel refused the advice (a kernel without transparent huge pages):
// the program then runs as before.
bool UseLargePages(size_t reserveBytes = kReserveBytes);

}  // namespace HeapPages
