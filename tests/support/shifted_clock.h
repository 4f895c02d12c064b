// The program's tick counter moved forward by hand over the computer's own: waits keep their
// length while the run looks older, and a time-out can be made to pass at the moment a test
// chooses instead of after a guess of how long the work before it takes.
#pragma once

#include <cstdint>

#include "platform/clock/clock.h"
#include "support/hook_scope.h"

class ShiftedClock {
public:
    ShiftedClock() {
        shift() = 0;
        ticks_.Set(&Read);
    }
    ShiftedClock(const ShiftedClock&) = delete;
    ShiftedClock& operator=(const ShiftedClock&) = delete;
    void Advance(int64_t ms) { shift() += ms; }

private:
    static int64_t& shift() {
        static int64_t value = 0;
        return value;
    }
    static int64_t Read() { return Clock::BootMs() + shift(); }
    TickSourceScope ticks_;
};
