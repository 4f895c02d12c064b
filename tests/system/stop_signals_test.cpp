// The system's stop signals reach the program as news from its event loop, never from inside the
// signal; without a receiver they end the process as they always did; one ignored when the
// catcher comes (a start under nohup) stays ignored; the actions in place before come back when
// the catcher goes.
#include "system/stop_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <array>
#include <csignal>

#include "state/program_news.h"
#include "system/ticks.h"

namespace {

constexpr std::array<int, 3> kStops{SIGTERM, SIGINT, SIGHUP};

// The system's own actions for the stops while it lives, whatever this test program was started
// with (a run under nohup ignores SIGHUP); the actions before come back after it.
class SystemsOwnActions {
public:
    SystemsOwnActions() {
        for (size_t i = 0; i < kStops.size(); ++i) {
            sigaction(kStops[i], nullptr, &before_[i]);
            std::signal(kStops[i], SIG_DFL);
        }
    }
    ~SystemsOwnActions() {
        for (size_t i = 0; i < kStops.size(); ++i) sigaction(kStops[i], &before_[i], nullptr);
    }
    SystemsOwnActions(const SystemsOwnActions&) = delete;
    SystemsOwnActions& operator=(const SystemsOwnActions&) = delete;

private:
    std::array<struct sigaction, kStops.size()> before_{};
};

bool Ignored(int number) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    return action.sa_handler == SIG_IGN;
}

TEST(StopSignals, EachSignalAsksForTheTaskManagersCloseFromTheEventLoop) {
    const SystemsOwnActions systems;
    for (int number : kStops) {
        Lib_Systeme::StopSignals catcher;
        ASSERT_TRUE(catcher.Installed());
        QSignalSpy stops(&ProgramNews::Instance(), &ProgramNews::StopAsked);

        ASSERT_EQ(std::raise(number), 0);
        EXPECT_TRUE(stops.isEmpty()) << "not from inside the signal handler";

        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return !stops.isEmpty(); }, 5000)) << number;
        ASSERT_EQ(stops.size(), 1) << number;
        EXPECT_EQ(stops[0][0].toInt(), 3);
    }
}

TEST(StopSignals, ASignalIgnoredWhenTheCatcherComesStaysIgnored) {
    for (int ignored : kStops) {
        SCOPED_TRACE(ignored);
        const SystemsOwnActions systems;
        std::signal(ignored, SIG_IGN);
        {
            Lib_Systeme::StopSignals catcher;
            ASSERT_TRUE(catcher.Installed());
            QSignalSpy stops(&ProgramNews::Instance(), &ProgramNews::StopAsked);
            EXPECT_TRUE(Ignored(ignored));

            ASSERT_EQ(std::raise(ignored), 0);
            Lib_Systeme::PumpPending();
            EXPECT_TRUE(stops.isEmpty());

            // The other stops are caught still.
            ASSERT_EQ(std::raise(ignored == SIGTERM ? SIGHUP : SIGTERM), 0);
            EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return !stops.isEmpty(); }, 5000));
            EXPECT_EQ(stops.size(), 1);
        }
        EXPECT_TRUE(Ignored(ignored));
    }
}

TEST(StopSignals, SignalsReadTogetherAskOnce) {
    Lib_Systeme::StopSignals catcher;
    QSignalSpy stops(&ProgramNews::Instance(), &ProgramNews::StopAsked);
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    Lib_Systeme::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(stops.size(), 1);
}

TEST(StopSignals, OneCatcherAtATimeAndThePreviousActionComesBack) {
    struct sigaction before {};
    sigaction(SIGHUP, nullptr, &before);
    {
        Lib_Systeme::StopSignals first;
        Lib_Systeme::StopSignals second;
        EXPECT_TRUE(first.Installed());
        EXPECT_FALSE(second.Installed());
    }
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(StopSignalsDeathTest, WithoutAReceiverTheSignalEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramNews::Instance().disconnect();
            Lib_Systeme::StopSignals catcher;
            std::raise(SIGTERM);
            Lib_Systeme::PumpUntil([] { return false; }, 5000);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
