// The main program's heap in large pages: after the set-up, a block the size of a maximised
// window's picture comes from the heap, in a span the kernel was asked to back with huge pages.
#include "platform/memory/heap_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

bool KernelHasHugePages() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

}  // namespace

TEST(HeapPagesTest, AWindowSizedBlockLandsInTheAdvisedHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not use the heap";
#endif
    if (!KernelHasHugePages()) GTEST_SKIP() << "no transparent huge pages on this kernel";
    ASSERT_TRUE(HeapPages::UseLargePages());
    // 796 x 796 pixels of 4 bytes: the main window's picture, maximised on an 800 x 800 screen.
    const std::unique_ptr<void, decltype(&std::free)> picture(std::malloc(796 * 796 * 4),
                                                              &std::free);
    ASSERT_NE(picture, nullptr);
    const QString flags = FlagsOfMappingHolding(reinterpret_cast<uintptr_t>(picture.get()));
    EXPECT_TRUE(flags.split(u' ').contains(QStringLiteral("hg"))) << qPrintable(flags);
}
