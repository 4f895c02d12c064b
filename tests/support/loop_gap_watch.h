// A watch on the event loop of a test: a timer that ticks every 100 ms notes the longest time
// between two of its turns, so a test can show that a wait or a reading never held the loop; and
// a run of some work timed with it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class LoopGapWatch {
public:
    LoopGapWatch() {
        clock_.start();
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start();
    }
    // The longest gap so far, the one still open included.
    qint64 LongestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct TimedRun {
    qint64 elapsedMs = 0;
    qint64 longestGapMs = 0;  // of the event loop
};

template <class F>
TimedRun RunTimed(F&& work) {
    const LoopGapWatch watch;
    QElapsedTimer clock;
    clock.start();
    work();
    return {clock.elapsed(), watch.LongestGapMs()};
}
