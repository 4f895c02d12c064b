// The main program's heap in large pages: after the set-up, a block the size of a maximised
// window's picture comes from the heap, in a span the kernel was asked to back with huge pages,
// and fresh blocks written there cost a page fault per 2 MB rather than per 4 KB.
#include "platform/memory/heap_pages.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The VmFlags of the mapping that holds address, from /proc/self/smaps; empty when none does.
QString FlagsOfMappingHolding(uintptr_t address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool ok1 = false, ok2 = false;
            const uintptr_t from = line.left(dash).toULongLong(&ok1, 16);
            const uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) inside = address >= from && address < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return QString::fromLatin1(line.mid(8)).simplified();
        }
    }
    return {};
}

// A counter of /proc/vmstat; -1 when it cannot be read.
long long KernelCount(const QByteArray& name) {
    QFile vmstat(QStringLiteral("/proc/vmstat"));
    if (!vmstat.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : vmstat.readAll().split('\n')) {
        if (line.startsWith(name + ' ')) return line.mid(name.size() + 1).toLongLong();
    }
    return -1;
}

long long PageFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

bool KernelHasHugePages() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

}  // namespace

TEST(HeapPagesTest, AWindowSizedBlockLandsInTheAdvisedHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator does not use the heap";
#endif
    if (!KernelHasHugePages()) GTEST_SKIP() << "no transparent huge pages on this kernel";
    ASSERT_TRUE(HeapPages::UseLargePages());
    // 796 x 796 pixels of 4 bytes: the main window's picture, maximised on an 800 x 800 screen.
    constexpr size_t kPicture = 796 * 796 * 4;
    using Block = std::unique_ptr<void, decltype(&std::free)>;
    const Block picture(std::malloc(kPicture), &std::free);
    ASSERT_NE(picture, nullptr);
    const QString flags = FlagsOfMappingHolding(reinterpret_cast<uintptr_t>(picture.get()));
    EXPECT_TRUE(flags.split(u' ').contains(QStringLiteral("hg"))) << qPrintable(flags);

    // Three pictures written: about 7.6 MB, 1,856 small pages.
    const long long fallbacks = KernelCount("thp_fault_fallback");
    const long long faults = PageFaultsOfThisThread();
    std::vector<Block> written;
    written.emplace_back(std::malloc(kPicture), &std::free);
    written.emplace_back(std::malloc(kPicture), &std::free);
    for (const Block& block : written) ASSERT_NE(block, nullptr);
    std::memset(picture.get(), 1, kPicture);
    for (const Block& block : written) std::memset(block.get(), 1, kPicture);
    const long long taken = PageFaultsOfThisThread() - faults;
    if (KernelCount("thp_fault_fallback") != fallbacks) {
        GTEST_SKIP() << "the kernel had no free large page to give";
    }
    EXPECT_LT(taken, 64) << "page faults to write three pictures";
}
