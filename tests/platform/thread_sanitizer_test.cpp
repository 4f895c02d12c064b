// What the thread sanitizer still sees with the suppressions of the test runs
// (tests/support/thread_sanitizer.supp): a race on bytes that Qt's own code reads and writes is
// reported, in a queued call too, while a call queued as the platform layers queue theirs and the
// threads that Qt starts for itself run clean. Only the sanitizer's build has these tests.
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The peer's whole run is a few calls; the bound only keeps a hung peer from holding the suite.
constexpr int kPeerBoundMs = 120000;
constexpr int kReported = 66;

TEST(ThreadSanitizerSuppressions, ReportTheProjectsRacesThroughQtAndPassOverQtsOwn) {
    struct Case {
        const char* what;
        bool reported;
    };
    const Case cases[] = {
        {"unlocked-bytes", true},
        {"unlocked-bytes-in-queued-call", true},
        {"queued-calls", false},
        {"image-on-qt-threads", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its reports go to its error output, not to the test run's report folder.
        environment.insert(QStringLiteral("TSAN_OPTIONS"),
                           QStringLiteral("halt_on_error=1:exitcode=%1:suppressions=%2")
                               .arg(kReported)
                               .arg(QStringLiteral(THREAD_SANITIZER_SUPPRESSIONS)));
        QProcess peer;
        peer.setProcessEnvironment(environment);
        peer.setProcessChannelMode(QProcess::SeparateChannels);
        peer.start(QStringLiteral(THREAD_SANITIZER_PEER), {QString::fromLatin1(c.what)});
        ASSERT_TRUE(peer.waitForFinished(kPeerBoundMs));
        const QByteArray errors = peer.readAllStandardError();
        EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(peer.exitCode(), c.reported ? kReported : 0) << errors.toStdString();
        EXPECT_EQ(errors.contains("WARNING: ThreadSanitizer: data race"), c.reported)
            << errors.toStdString();
    }
}

}  // namespace

#endif
