// A program whose heap is set up for large pages first thing in main(), as the main program's is,
// and that then takes and writes blocks the size of a maximised window's picture. Its report, one
// "name value" line each, tells the heap pages' test what it found:
//   large-pages 0|1      what the set-up returned
//   flags VmFlags...     the flags of the mapping that holds the first picture
//   fallbacks N          how often the kernel had no free large page while the pictures were
//   written faults N             the page faults taken to write three pictures
// The test's own process cannot do this: by then its heap has been used by the tests before and
// by their threads, and is no longer the young heap the set-up is made for.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/heap_pages.h"

namespace {

// The VmFlags of the mapping that holds address, from /proc/self/smaps; empty when none does.
std::string FlagsOfMappingHolding(uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        const size_t dash = line.find('-');
        const size_t space = line.find(' ');
        if (line.rfind("VmFlags:", 0) == 0) {
            if (inside) return line.substr(8);
        } else if (dash != std::string::npos && space != std::string::npos && dash < space) {
            char* fromEnd = nullptr;
            char* toEnd = nullptr;
            const uintptr_t from = std::strtoull(line.c_str(), &fromEnd, 16);
            const uintptr_t to = std::strtoull(line.c_str() + dash + 1, &toEnd, 16);
            if (fromEnd == line.c_str() + dash && toEnd == line.c_str() + space) {
                inside = address >= from && address < to;
            }
        }
    }
    return {};
}

// A counter of /proc/vmstat; -1 when it cannot be read.
long long KernelCount(const std::string& name) {
    std::ifstream vmstat("/proc/vmstat");
    std::string key;
    long long value = 0;
    while (vmstat >> key >> value) {
        if (key == name) return value;
    }
    return -1;
}

long long PageFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace

int main() {
    const bool large = HeapPages::UseLargePages();
    // 796 x 796 pixels of 4 bytes: the main window's picture, maximised on an 800 x 800 screen.
    constexpr size_t kPicture = 796 * 796 * 4;
    using Block = std::unique_ptr<void, decltype(&std::free)>;
    const Block picture(std::malloc(kPicture), &std::free);
    if (picture == nullptr) return 2;
    const std::string flags = FlagsOfMappingHolding(reinterpret_cast<uintptr_t>(picture.get()));

    // Three pictures written: about 7.6 MB, 1,856 small pages.
    const long long fallbacks = KernelCount("thp_fault_fallback");
    const long long faults = PageFaultsOfThisThread();
    std::vector<Block> written;
    written.emplace_back(std::malloc(kPicture), &std::free);
    written.emplace_back(std::malloc(kPicture), &std::free);
    for (const Block& block : written) {
        if (block == nullptr) return 2;
    }
    std::memset(picture.get(), 1, kPicture);
    for (const Block& block : written) std::memset(block.get(), 1, kPicture);
    const long long taken = PageFaultsOfThisThread() - faults;
    std::printf("large-pages %d\nflags %s\nfallbacks %lld\nfaults %lld\n", large ? 1 : 0,
                flags.c_str(), KernelCount("thp_fault_fallback") - fallbacks, taken);
    return 0;
}
