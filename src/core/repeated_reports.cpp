// The counting of repeated reports of outside input by kind (repeated_reports.h). Windows are
// measured on the tick counter; a timer looks once a second whether a window with repeats has
// passed, so that its count is written even when the repeats simply stop.
#include "core/repeated_reports.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <vector>

#include "core/blank_text.h"
#include "core/log_writer.h"
#include "state/fresh_run.h"
#include "system/ticks.h"

namespace Lib_Public {
namespace {

constexpr int kLookEveryMs = 1000;

// One kind's window: opened by the report written whole, its line, and the repeats counted since.
struct Window {
    QString label;
    int32_t number = 0;
    QString line;         // the report written whole
    int64_t since = 0;    // when it was written
    int64_t last = 0;     // when the last repeat came
    int64_t repeats = 0;  // repeats counted since, not yet written
};

struct Run {
    int depth = 0;  // outside input scopes alive
    // Few kinds at a time: a list looked through is quicker than any map.
    std::vector<Window> windows;
};

Run& State() {
    static Run run;
    return run;
}

QPointer<QTimer>& Timer() {
    static QPointer<QTimer> timer;
    return timer;
}

void WriteCount(Window& window) {
    if (window.repeats == 0) return;
    const QString line = QStringLiteral("Err: Repeated %1 times more within %2 ms: %3")
                             .arg(window.repeats)
                             .arg(window.last - window.since)
                             .arg(window.line);
    window.repeats = 0;
    // A count of reports belongs to no command whose run the log may be holding.
    const NotHeldScope notHeld;
    TraceLog(line);
}

bool WindowOver(const Window& window, int64_t now) {
    // A clock that went back counts as a window passed.
    return now < window.since || now - window.since >= kRepeatWindowMs;
}

// The windows that have passed write their counts and close. The count lines are written after
// the windows are gone: a line's own writing may come back here.
void CloseWindows(int64_t now, bool all) {
    std::vector<Window> over;
    auto& windows = State().windows;
    for (auto it = windows.begin(); it != windows.end();) {
        if (all || WindowOver(*it, now)) {
            over.push_back(std::move(*it));
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
    if (windows.empty() && Timer()) Timer()->stop();
    for (Window& window : over) WriteCount(window);
}

// Where no timer can run (no application, another thread) the counts wait for the next report of
// outside input or for the end.
void LookLater() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    if (!Timer()) {
        Timer() = new QTimer(app);
        Timer()->setInterval(kLookEveryMs);
        QObject::connect(Timer(), &QTimer::timeout, [] { CloseWindows(GetTickCountMs(), false); });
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

bool InOutsideInput() {
    return State().depth > 0;
}

bool CountedAsRepeat(const QString& label, int32_t number, const QString& line) {
    Run& run = State();
    if (run.depth <= 0) return false;
    const int64_t now = GetTickCountMs();
    // A label is the same whatever blanks a caller left around it.
    const QString kind = BlankText::Trim(label);
    CloseWindows(now, false);
    for (Window& window : run.windows) {
        if (window.number != number || window.label != kind) continue;
        ++window.repeats;
        window.last = now;
        LookLater();
        return true;
    }
    if (run.windows.size() < size_t(kRepeatKindsBound)) {
        run.windows.push_back(Window{kind, number, line, now, now, 0});
        LookLater();
    }
    return false;
}

void EndRepeatedReports() {
    CloseWindows(GetTickCountMs(), true);
}

}  // namespace Lib_Public
