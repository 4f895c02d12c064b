// The tick counter, the waits that keep the event loop running without spinning the processor,
// the time of day of the log lines and the modifier keys.
#include "system/ticks.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>
#include <ctime>
#include <vector>

#include "state/program_state.h"
#include "support/temp_site.h"

namespace {

double ProcessCpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

TEST(Ticks, CounterNeverGoesBackwards) {
    int64_t previous = GetTickCountMs();
    for (int i = 0; i < 10000; ++i) {
        const int64_t now = GetTickCountMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(Waits, EndAfterTheirDurationWithEventsRunning) {
    TempSite site;
    bool timerRan = false;
    QTimer::singleShot(50, [&] { timerRan = true; });
    const int64_t start = GetTickCountMs();
    Lib_Systeme::WaitOnDuration(300);
    EXPECT_GT(GetTickCountMs() - start, 300);
    EXPECT_TRUE(timerRan);
}

TEST(Waits, ShortAndNegativeDurations) {
    TempSite site;
    int64_t start = GetTickCountMs();
    Lib_Systeme::WaitOnDuration(-5);
    EXPECT_LT(GetTickCountMs() - start, 1000);
    start = GetTickCountMs();
    Lib_Systeme::WaitOnDuration(0);
    EXPECT_GE(GetTickCountMs() - start, 1);
}

TEST(Waits, DoNotSpinTheProcessor) {
    TempSite site;
    const double cpuBefore = ProcessCpuMs();
    Lib_Systeme::WaitOnDuration(1000);
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 200) << "a wait sleeps between its polls";
}

TEST(Waits, EndAtOnceWhenTheProgramCloses) {
    TempSite site;
    // Ended before its course: what a busy machine adds to the end is far below the duration.
    Program.ProgramClosing = true;
    int64_t start = GetTickCountMs();
    Lib_Systeme::WaitOnDuration(5000);
    EXPECT_LT(GetTickCountMs() - start, 5000);

    Program.ProgramClosing = false;
    QTimer::singleShot(100, [] { Program.QuitConfirmed = true; });
    start = GetTickCountMs();
    Lib_Systeme::WaitOnDuration(5000);
    EXPECT_LT(GetTickCountMs() - start, 5000);
}

TEST(Waits, CountTheirNestingAndClearTheStackWhenAllHaveReturned) {
    TempSite site;
    std::vector<int> seen;
    bool innerClear = true;
    QTimer::singleShot(10, [&] {
        seen.push_back(Lib_Systeme::WaitDepth());
        Lib_Systeme::PumpUntil(
            [&] {
                seen.push_back(Lib_Systeme::WaitDepth());
                innerClear = Lib_Systeme::StackClear();
                return true;
            },
            100);
        const Lib_Systeme::WaitDepthScope command;
        seen.push_back(Lib_Systeme::WaitDepth());
    });
    Lib_Systeme::WaitOnDuration(100);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(innerClear);
    EXPECT_EQ(Lib_Systeme::WaitDepth(), 0);
    EXPECT_TRUE(Lib_Systeme::StackClear());
}

// A close that begins during a wait is waiting for it; the shutdown's own pause, begun once the
// program closes, runs its course.
TEST(PumpUntil, EndsWhenTheProgramStartsClosingDuringTheWait) {
    struct Case {
        bool closingAtStart;
        bool closesDuringWait;
        bool endsEarly;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{false, true, true}, Case{true, false, false}}) {
        TempSite site;
        Program.ProgramClosing = c.closingAtStart;
        if (c.closesDuringWait) QTimer::singleShot(50, [] { Program.ProgramClosing = true; });
        // Ending early is ending before the wait's course, which the close's timer, due at
        // 50 ms, comes far ahead of even on a busy machine.
        const int64_t start = GetTickCountMs();
        EXPECT_FALSE(Lib_Systeme::PumpUntil([] { return false; }, 2000));
        const int64_t elapsed = GetTickCountMs() - start;
        if (c.endsEarly) {
            EXPECT_LT(elapsed, 2000) << c.closingAtStart << c.closesDuringWait;
        } else {
            EXPECT_GE(elapsed, 2000) << c.closingAtStart << c.closesDuringWait;
        }
    }
}

TEST(PumpUntil, ReturnsWhenTheConditionHoldsOrTheTimeRunsOut) {
    bool answered = false;
    QTimer::singleShot(30, [&] { answered = true; });
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return answered; }, 5000));
    EXPECT_FALSE(Lib_Systeme::PumpUntil([] { return false; }, 50));
}

TEST(PumpUntil, ConditionMetDuringANestedWaitStaysMet) {
    // The condition holds during one nested wait and no longer during the next one, both
    // within the same event.
    bool holds = false;
    QTimer::singleShot(20, [&] {
        holds = true;
        Lib_Systeme::PumpUntil([] { return false; }, 100);
        holds = false;
        Lib_Systeme::PumpUntil([] { return false; }, 100);
    });
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return holds; }, 5000));
}

TEST(Ticks, TimeOfDayWithMilliseconds) {
    const QString text = Lib_Systeme::TimingMilliSec();
    EXPECT_TRUE(
        QRegularExpression("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d:\\d{3}$").match(text).hasMatch())
        << text.toStdString();
}

TEST(ModifierKeys, FollowTheShiftMask) {
    struct Case {
        int16_t mask;
        bool ctrl, alt, shift;
    };
    for (const Case& c : {Case{6, true, true, false}, Case{0, false, false, false},
                          Case{1, false, false, true}, Case{7, true, true, true}}) {
        Lib_Systeme::TouchesEnfoncees(c.mask);
        EXPECT_EQ(Program.CtrlKeyDown, c.ctrl) << c.mask;
        EXPECT_EQ(Program.AltKeyDown, c.alt) << c.mask;
        EXPECT_EQ(Program.ShiftKeyDown, c.shift) << c.mask;
    }
    EXPECT_EQ(Lib_Systeme::ShiftMaskOf(Qt::ControlModifier | Qt::AltModifier), 6);
}

}  // namespace
