// A tick source the test moves by hand, so that elapsed-time columns and time-outs can be checked
// without waiting.
#pragma once

#include <cstdint>

#include "support/hook_scope.h"

class FakeClock {
public:
    FakeClock() : source_((now() = 1'000'000, &Read)) {}
    void Advance(int64_t ms) { now() += ms; }

private:
    static int64_t& now() {
        static int64_t value = 0;
        return value;
    }
    static int64_t Read() { return now(); }

    TickSourceScope source_;
};
