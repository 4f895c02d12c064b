// The tick counter, the waits that keep the event loop running, the time of day of the log lines
// and the modifier keys of ticks.h.
#include "system/ticks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "platform/clock/clock.h"
#include "state/fresh_run.h"
#include "state/program_state.h"

namespace {
// A test hook (SetTickSource), its wrap count and the wait depth, reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
TickSource tickSource = &Clock::BootMs;
Clock::TickWrap tickWrap;
int waitDepth = 0;
// The runs of PumpPending under way, one inside another.
int pendingRuns = 0;
// The second of the clock whose time of day TimingMilliSec last worked out, and its text.
int64_t secondOfDay = -1;
QString secondOfDayText;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
const FreshRun::Registration kFreshRun([] {
    tickSource = &Clock::BootMs;
    tickWrap = Clock::TickWrap();
    waitDepth = 0;
    pendingRuns = 0;
    secondOfDay = -1;
    secondOfDayText.clear();
});
}  // namespace

TickSource SetTickSource(TickSource source) {
    tickWrap = Clock::TickWrap();  // a new source starts its own count
    return std::exchange(tickSource, source != nullptr ? source : &Clock::BootMs);
}

// The boot clock is a 64-bit count and never wraps; the reader still guards against a source
// that does.
int64_t GetTickCountMs() {
    return tickWrap.ReadUnsigned(tickSource());
}

namespace Lib_Systeme {

WaitDepthScope::WaitDepthScope() {
    ++waitDepth;
}

WaitDepthScope::~WaitDepthScope() {
    --waitDepth;
}

int WaitDepth() {
    return waitDepth;
}

bool StackClear() {
    // The main loop is one level; a test that runs events by hand runs them at level 0.
    return waitDepth == 0 && QThread::currentThread()->loopLevel() <= 1;
}

bool PumpUntil(const std::function<bool()>& done, int64_t timeoutMs, int pollMs) {
    const WaitDepthScope waiting;
    if (done()) return true;
    pollMs = qBound(1, pollMs, 1000);
    const bool closingAtStart = Program.ProgramClosing;
    const auto closingSince = [closingAtStart] {
        return Program.ProgramClosing && !closingAtStart;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    if (QCoreApplication::instance() == nullptr) {
        while (elapsed.elapsed() < timeoutMs && !closingSince()) {
            QThread::msleep(pollMs);
            if (done()) return true;
        }
        return done();
    }
    // The loop sleeps in the event dispatcher until an event or the next poll arrives.
    QEventLoop loop;
    QTimer poll;
    bool finished = false;
    // Once the condition held the wait has succeeded: a poll that runs again before the loop
    // returns (inside a nested wait, which the loop must outlast) cannot undo it.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!finished) finished = done();
        if (finished || elapsed.elapsed() >= timeoutMs || closingSince()) {
            poll.stop();
            loop.quit();
        }
    });
    poll.start(pollMs);
    loop.exec();
    return finished;
}

// Qt runs the events without a loop of their own: the run counts as one level further in.
void PumpPending() {
    const WaitDepthScope waiting;
    struct PendingRun {
        PendingRun() { ++pendingRuns; }
        ~PendingRun() { --pendingRuns; }
        PendingRun(const PendingRun&) = delete;
        PendingRun& operator=(const PendingRun&) = delete;
    } const running;
    QCoreApplication::processEvents();
}

int EventDepth() {
    return QThread::currentThread()->loopLevel() + pendingRuns;
}

void WaitOnDuration(int32_t duration) {
    const int64_t start = GetTickCountMs();
    PumpUntil(
        [&] {
            return Program.ProgramClosing || Program.QuitConfirmed ||
                   std::llabs(GetTickCountMs() - start) > duration;
        },
        int64_t(qMax(duration, 0)) + 1000, qBound(1, duration, 10));
}

QString TimingMilliSec() {
    QString result;
    Lib_Public::TrapStep(QStringLiteral("Lib_Systeme:TimingMilliSec"), [&] {
        // Every log line asks for it: the local time, which reads the time zone again each time,
        // is worked out once a second, and the milliseconds added at each call.
        const int64_t ms = QDateTime::currentMSecsSinceEpoch();
        const int64_t second = ms / 1000;
        if (second != secondOfDay) {
            secondOfDayText =
                Lib_Public::Date2StringEx(QDateTime::fromMSecsSinceEpoch(second * 1000),
                                          QStringLiteral("HH:MM:SS")) +
                u':';
            secondOfDay = second;
        }
        result = secondOfDayText + Lib_Public::N2S(int(ms % 1000), 3, 0, QStringLiteral("0"));
    });
    return result;
}

void TouchesEnfoncees(int16_t shift) {
    Program.CtrlKeyDown = (shift & 2) > 0;
    Program.AltKeyDown = (shift & 4) > 0;
    Program.ShiftKeyDown = (shift & 1) > 0;
}

int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                   (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

int16_t ShiftMaskAfterKey(int key, Qt::KeyboardModifiers modifiers, bool pressed) {
    Qt::KeyboardModifiers own = Qt::NoModifier;
    switch (key) {
        case Qt::Key_Shift: own = Qt::ShiftModifier; break;
        case Qt::Key_Control: own = Qt::ControlModifier; break;
        case Qt::Key_Alt: own = Qt::AltModifier; break;
        default: break;
    }
    return ShiftMaskOf(pressed ? (modifiers | own) : (modifiers & ~own));
}

}  // namespace Lib_Systeme
