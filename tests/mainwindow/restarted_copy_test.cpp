// A copy started by the launcher ("/Base=Current") while the copy it replaces is still closing:
// nobody may be there to answer a box, so it waits for that copy's end, saying so in the daily
// log, and starts once it has ended. A copy that runs and is still there after the bound has the
// restart refused, in the daily log too, without a box waiting for an answer; a copy that said it
// was closing and is held in its close past the bound is ended (SIGTERM, then SIGKILL), and the
// restarted copy starts. A copy that closes says so in its instance lock.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/peer_process.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

constexpr int kStartBoundMs = 60000;
// The restarted copy's own bound, a minute, with room for a busy machine.
constexpr int kRefusalBoundMs = 150000;
// A ceiling on a copy that hangs in its close: the copy ends within a second or two.
constexpr int kEndBoundMs = 60000;

const QString kWaits = QStringLiteral("Start: another copy of the program is running");
const QString kEnded = QStringLiteral("Start: the other copy has ended");
const QString kRefused =
    QStringLiteral("Start refused: another copy of the program is still running");
const QString kAskedToEnd = QStringLiteral("is still closing: it is asked to end (SIGTERM)");
const QString kKilled = QStringLiteral("ms after SIGTERM: it is killed (SIGKILL)");

bool Logged(const TempSite& site, const QString& text, int boundMs) {
    return Lib_Systeme::PumpUntil([&] { return !DayLogLines(site.Root()).filter(text).isEmpty(); },
                                  boundMs);
}

class RestartedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
        first_ = std::make_unique<ProgramCopy>(environment_, QStringList{});
        ASSERT_TRUE(first_->Says("runs without a display", kStartBoundMs));
    }

    TempSite site_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_ = ProgramEnvironment(site_, runtime_.path());
    std::unique_ptr<ProgramCopy> first_;
};

TEST_F(RestartedCopy, StartsOnceThePreviousCopyHasEnded) {
    ProgramCopy restarted(environment_, {QStringLiteral("/Base=Current")});
    ASSERT_TRUE(Logged(site_, kWaits, kStartBoundMs)) << restarted.Output().toStdString();
    EXPECT_EQ(DayLogLines(site_.Root()).filter(QStringLiteral("waiting 60000 ms at most")).size(),
              1);
    first_->Process().terminate();
    ASSERT_TRUE(first_->Ended(kStartBoundMs));

    ASSERT_TRUE(restarted.Says("runs without a display", kStartBoundMs))
        << restarted.Output().toStdString();
    EXPECT_TRUE(Logged(site_, kEnded, kStartBoundMs));
    EXPECT_TRUE(DayLogLines(site_.Root()).filter(kRefused).isEmpty());
}

TEST_F(RestartedCopy, IsRefusedWhenThePreviousCopyOutlastsTheWaitAndNoBoxWaits) {
    // A box would wait for its answer here, as on a desktop.
    QProcessEnvironment attended = environment_;
    attended.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    ProgramCopy restarted(attended, {QStringLiteral("/Base=Current")});

    ASSERT_TRUE(restarted.Ended(kRefusalBoundMs)) << restarted.Output().toStdString();
    EXPECT_EQ(restarted.Process().exitCode(), 1);
    const QStringList log = DayLogLines(site_.Root());
    EXPECT_EQ(log.filter(kWaits).size(), 1);
    EXPECT_EQ(log.filter(kRefused).size(), 1);
    EXPECT_TRUE(log.filter(kAskedToEnd).isEmpty()) << "a copy that runs is never ended";
    EXPECT_FALSE(restarted.Output().contains(QStringLiteral("Box: ")));
    EXPECT_TRUE(log.filter(QStringLiteral("Box: Application encore charg")).isEmpty());
    EXPECT_EQ(first_->Process().state(), QProcess::Running);
}

TEST_F(RestartedCopy, AClosingCopySaysSoInItsInstanceLock) {
    const qint64 pid = first_->Process().processId();
    first_->Process().terminate();
    ASSERT_TRUE(first_->Ended(kEndBoundMs));
    EXPECT_EQ(first_->Process().exitCode(), 0);
    const QByteArray lock = ReadBytes(runtime_.filePath(QStringLiteral("Ondivox 3.4.lock")));
    EXPECT_TRUE(lock.contains("\nClosing (process " + QByteArray::number(pid) + ")\n"))
        << lock.toStdString();
}

// A copy held in its close: the helper copy of the single-instance tests, which holds the lock,
// says in it that it is closing and stays; it ends at SIGTERM, or, deaf to it, only at SIGKILL.
struct HeldCloseCase {
    const char* name;
    bool deaf;
    // How long the restarted copy gives it after each signal: it never ends by itself, so the
    // bounds do not decide what happens, only how long the test takes. Ending at SIGTERM, it is
    // given all the time a busy machine needs.
    const char* endBoundMs;
    bool killed;
};

class HeldClose : public ::testing::TestWithParam<HeldCloseCase> {};

TEST_P(HeldClose, TheRestartedCopyEndsTheClosingCopyAndStarts) {
    const HeldCloseCase& c = GetParam();
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    QTemporaryDir runtime;
    QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());
    QStringList arguments{QStringLiteral("closing")};
    if (c.deaf) arguments << QStringLiteral("deaf");
    PeerProcess closing(QStringLiteral(KX7_INSTANCE_HELPER), arguments, environment);
    ASSERT_EQ(closing.ReadLine(kStartBoundMs), QByteArray("ready"));
    const qint64 pid = closing.Process().processId();

    environment.insert(QStringLiteral("KX7_PREVIOUS_COPY_WAIT_MS"), QStringLiteral("200"));
    environment.insert(QStringLiteral("KX7_CLOSING_COPY_END_MS"),
                       QString::fromLatin1(c.endBoundMs));
    ProgramCopy restarted(environment, {QStringLiteral("/Base=Current")});

    ASSERT_TRUE(restarted.Says(QStringLiteral("runs without a display"), kStartBoundMs))
        << restarted.Output().toStdString();
    ASSERT_TRUE(Lib_Systeme::PumpUntil(
        [&] { return closing.Process().state() == QProcess::NotRunning; }, kEndBoundMs));
    EXPECT_EQ(closing.ReadLine(kEndBoundMs), QByteArray("stop")) << "SIGTERM came first";
    EXPECT_EQ(closing.Process().exitStatus(),
              c.killed ? QProcess::CrashExit : QProcess::NormalExit);
    if (c.killed) {
        EXPECT_EQ(closing.Process().exitCode(), SIGKILL);
    }
    const QStringList log = DayLogLines(site.Root());
    const QString process = QStringLiteral("(process %1)").arg(pid);
    EXPECT_EQ(log.filter(kWaits).size(), 1);
    EXPECT_EQ(log.filter(kAskedToEnd).filter(process).size(), 1);
    EXPECT_EQ(log.filter(kKilled).filter(process).size(), c.killed ? 1 : 0);
    EXPECT_EQ(log.filter(kEnded).size(), 1);
    EXPECT_TRUE(log.filter(QStringLiteral("Start refused")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldClose,
                         ::testing::Values(HeldCloseCase{"EndsAtSigterm", false, "600000", false},
                                           HeldCloseCase{"DeafToSigterm", true, "200", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
