// The millisecond tick counter every time-out is measured against, the waits that keep the event
// loop running, the time of day with milliseconds of the log lines, and the modifier keys held.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>

// Milliseconds since the computer started; never goes backwards.
int64_t GetTickCountMs();

// Where GetTickCountMs reads its milliseconds (the computer's boot clock); tests set their own.
// Returns the source replaced.
using TickSource = int64_t (*)();
TickSource SetTickSource(TickSource source);

namespace Lib_Systeme {

// Runs the event loop until done() is true or timeoutMs have passed, sleeping between polls
// (every pollMs) instead of spinning. Returns done()'s last answer. Events of the whole program
// run inside it, so callers keep their busy flags as the nesting requires. A close of the program
// that begins while it waits ends it at the next poll: the close is waiting for it to return. A
// wait begun once the program closes (the shutdown's own pause) runs its course.
bool PumpUntil(const std::function<bool()>& done, int64_t timeoutMs, int pollMs = 10);

// Runs the events already waiting, once, and returns without waiting for more.
void PumpPending();

// How deep the events running now are nested on this thread: the event loops running (Qt's
// main loop, a box's, the waits above) and the runs of PumpPending, which Qt makes without a loop
// of their own. What an event that a handler lets run does happens deeper than the handler.
int EventDepth();

// Waits duration ms with the event loop running; returns at once when the program closes.
void WaitOnDuration(int32_t duration);

// How many of the waits above are running, one inside another (0: none). An event handled inside
// a wait runs above a handler that is not over: what that handler uses must outlive the event,
// so the program's close and restart wait for 0 before they free anything.
int WaitDepth();

// Nothing is held under the code running now: no wait above, and no modal loop (a box, a dialog)
// inside the program's main loop.
bool StackClear();

// Counts as a wait for as long as it lives, for a handler that lets no event run but may still be
// pulled from under by what it calls (a queued command that ends up asking for the close).
class WaitDepthScope {
public:
    WaitDepthScope();
    ~WaitDepthScope();
    WaitDepthScope(const WaitDepthScope&) = delete;
    WaitDepthScope& operator=(const WaitDepthScope&) = delete;
};

// The time of day as "HH:MM:SS:mmm".
QString TimingMilliSec();

// shift: the key event's mask, 1 Shift, 2 Ctrl, 4 Alt.
void TouchesEnfoncees(int16_t shift);
// The mask of a Qt key event's modifiers.
int16_t ShiftMaskOf(Qt::KeyboardModifiers modifiers);
// The mask once a key is pressed or released: a modifier key's own event reports the state from
// before it.
int16_t ShiftMaskAfterKey(int key, Qt::KeyboardModifiers modifiers, bool pressed);

}  // namespace Lib_Systeme
