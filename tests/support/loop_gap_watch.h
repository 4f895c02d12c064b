// A watch on the event loop of a test: a timer that ticks every 100 ms notes, between two of its
// turns, the time that went by and the CPU time the loop's thread spent, so a test can show that
// a wait or a reading never held the loop; and a run of some work timed with it.
//
// The thread's CPU time is its own work, which a busy machine hardly stretches: there the thread
// waits for a core between its turns, so the gaps between ticks grow with the load while the work
// done between them stays about the same. Bounds on the work and on the number of turns hold on a
// busy machine; bounds on wall-clock gaps do not.
#pragma once

#include <gtest/gtest.h>
#include <time.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// The CPU time of the calling thread, or of the whole process, in microseconds.
inline qint64 CpuUs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
inline qint64 ThreadCpuUs() {
    return CpuUs(CLOCK_THREAD_CPUTIME_ID);
}

class LoopGapWatch {
public:
    static constexpr int kTickMs = 100;

    LoopGapWatch() : lastCpuUs_(ThreadCpuUs()) {
        clock_.start();
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            const qint64 cpu = ThreadCpuUs();
            longest_ = std::max(longest_, now - last_);
            longestWorkUs_ = std::max(longestWorkUs_, cpu - lastCpuUs_);
            last_ = now;
            lastCpuUs_ = cpu;
            ++turns_;
        });
        timer_.start();
    }
    // The longest gap so far, the one still open included.
    qint64 LongestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }
    // The most CPU time the loop's thread spent between two ticks, the interval still open
    // included: the longest stretch of work that kept the loop from turning.
    qint64 LongestWorkMs() const {
        return std::max(longestWorkUs_, ThreadCpuUs() - lastCpuUs_) / 1000;
    }
    // The ticks so far.
    int Turns() const { return turns_; }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 lastCpuUs_ = 0;
    qint64 longestWorkUs_ = 0;
    int turns_ = 0;
};

struct TimedRun {
    qint64 elapsedMs = 0;
    qint64 longestGapMs = 0;   // of the event loop, wall-clock
    qint64 longestWorkMs = 0;  // of the loop's thread between two ticks, CPU time
    int turns = 0;             // ticks of the watch's timer during the run
    qint64 threadCpuMs = 0;    // of the loop's thread over the run
    qint64 processCpuMs = 0;   // of every thread of the process over the run
};

template <class F>
TimedRun RunTimed(F&& work) {
    const LoopGapWatch watch;
    const qint64 threadCpuAtStart = ThreadCpuUs();
    const qint64 processCpuAtStart = CpuUs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    work();
    return {clock.elapsed(),
            watch.LongestGapMs(),
            watch.LongestWorkMs(),
            watch.Turns(),
            (ThreadCpuUs() - threadCpuAtStart) / 1000,
            (CpuUs(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart) / 1000};
}

// No stretch of the loop thread's own work between two ticks reached workBoundMs: nothing the run
// did held the loop for longer.
inline ::testing::AssertionResult KeptTurning(const TimedRun& run, qint64 workBoundMs) {
    if (run.longestWorkMs < workBoundMs) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "longest work between two ticks " << run.longestWorkMs << " ms (bound " << workBoundMs
           << "), longest gap " << run.longestGapMs << " ms";
}

// For a run that waits on other threads or processes: at least a fifth of the ticks that the
// run's time holds came. A thread held in a blocking call spends no CPU time but lets no tick
// come; a busy machine delays each tick of a waiting loop by a few milliseconds, far from the four
// tick times that a fifth leaves.
inline ::testing::AssertionResult TurnedWhileWaiting(const TimedRun& run) {
    const qint64 leastTurns = run.elapsedMs / (5 * LoopGapWatch::kTickMs);
    if (run.turns >= leastTurns) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << run.turns << " ticks in " << run.elapsedMs << " ms (at least " << leastTurns
           << "), longest gap " << run.longestGapMs << " ms";
}
