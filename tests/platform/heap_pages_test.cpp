// The main program's heap in large pages: after the set-up, a block the size of a maximised
// window's picture comes from the heap, in a span the kernel was asked to back with huge pages,
// and fresh blocks written there cost a page fault per 2 MB rather than per 4 KB. The set-up is
// made for a young heap, first thing in main(): a program of its own (heap_pages_peer.cpp) does it
// and reports what it found.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

// The peer's whole run is a few calls; the bound only keeps a hung peer from holding the suite.
constexpr int kPeerBoundMs = 60000;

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
    QProcess peer;
    peer.setProcessChannelMode(QProcess::SeparateChannels);
    peer.start(QStringLiteral(HEAP_PAGES_PEER), {});
    ASSERT_TRUE(peer.waitForFinished(kPeerBoundMs));
    ASSERT_EQ(peer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    QMap<QString, QString> report;
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromLatin1(line);
        report.insert(text.section(u' ', 0, 0), text.section(u' ', 1));
    }

    ASSERT_EQ(report.value(QStringLiteral("large-pages")), QStringLiteral("1"));
    const QString flags = report.value(QStringLiteral("flags"));
    EXPECT_TRUE(flags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("hg")))
        << qPrintable(flags);
    if (report.value(QStringLiteral("fallbacks")) != QStringLiteral("0")) {
        GTEST_SKIP() << "the kernel had no free large page to give";
    }
    bool counted = false;
    const int taken = report.value(QStringLiteral("faults")).toInt(&counted);
    ASSERT_TRUE(counted) << qPrintable(report.value(QStringLiteral("faults")));
    EXPECT_LT(taken, 64) << "page faults to write three pictures";
}
