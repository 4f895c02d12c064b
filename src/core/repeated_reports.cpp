// The counting of repeated reports of outside input (repeated_reports.h). The window is measured
// on the tick counter; a timer looks once a second whether a window with repeats has passed, so
// that its count is written even when the repeats simply stop.
#include "core/repeated_reports.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "core/log_writer.h"
#include "state/fresh_run.h"
#include "system/ticks.h"

namespace Lib_Public {
namespace {

constexpr int kLookEveryMs = 1000;

struct Run {
    int depth = 0;        // outside input scopes alive
    bool open = false;    // a report of outside input was written whole: line, since
    QString line;         // its report line
    int64_t since = 0;    // when it was written
    int64_t last = 0;     // when the last repeat came
    int64_t repeats = 0;  // repeats counted since, not yet written
};

Run& State() {
    static Run run;
    return run;
}

QPointer<QTimer>& Timer() {
    static QPointer<QTimer> timer;
    return timer;
}

void WriteCount() {
    Run& run = State();
    if (Timer()) Timer()->stop();
    if (run.repeats == 0) return;
    const QString line = QStringLiteral("Err: Repeated %1 times more within %2 ms: %3")
                             .arg(run.repeats)
                             .arg(run.last - run.since)
                             .arg(run.line);
    run.repeats = 0;
    TraceLog(line);
}

bool WindowOver(const Run& run, int64_t now) {
    // A clock that went back counts as a window passed.
    return now < run.since || now - run.since >= kRepeatWindowMs;
}

// Where no timer can run (no application, another thread) the count waits for the next report of
// outside input or for the end.
void LookLater() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    if (!Timer()) {
        Timer() = new QTimer(app);
        Timer()->setInterval(kLookEveryMs);
        QObject::connect(Timer(), &QTimer::timeout, [] {
            if (WindowOver(State(), GetTickCountMs())) WriteCount();
        });
    }
    if (!Timer()->isActive()) Timer()->start();
}

const FreshRun::Registration kFreshRun([] {
    if (Timer()) Timer()->stop();
    State() = Run();
});

}  // namespace

OutsideInputScope::OutsideInputScope() {
    ++State().depth;
}

OutsideInputScope::~OutsideInputScope() {
    --State().depth;
}

bool CountedAsRepeat(const QString& line) {
    Run& run = State();
    if (run.depth <= 0) return false;
    const int64_t now = GetTickCountMs();
    if (run.open && line == run.line && !WindowOver(run, now)) {
        ++run.repeats;
        run.last = now;
        LookLater();
        return true;
    }
    WriteCount();
    run.open = true;
    run.line = line;
    run.since = now;
    run.last = now;
    return false;
}

void EndRepeatedReports() {
    WriteCount();
    State().open = false;
}

}  // namespace Lib_Public
