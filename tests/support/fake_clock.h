// A tick source the test moves by hand, so that elapsed-time columns and time-outs can be checked
// without waiting.
#pragma once

#include <cstdint>

#include "system/ticks.h"

class FakeClock {
public:
    FakeClock() {
        now() = 1'000'000;
        SetTickSource(&Read);
    }
    ~FakeClock() { SetTickSource(nullptr); }
    void Advance(int64_t ms) { now() += ms; }

private:
    static int64_t& now() {
        static int64_t value = 0;
        return value;
    }
    static int64_t Read() { return now(); }
};
