// The system's millisecond counters, as the Windows tick functions give them: a 64-bit count of
// milliseconds since the computer started, its low 32 bits (the older 32-bit counter, which wraps
// every 49.7 days), and the reader that turns 32-bit readings into a count that never wraps.
#pragma once

#include <cstdint>

namespace Clock {

// Milliseconds since the computer started (CLOCK_BOOTTIME); never goes backwards.
int64_t BootMs();
// The low 32 bits of BootMs(), taken as a signed number like the 32-bit Windows counter.
int32_t TickCount32();

// Turns successive readings of a 32-bit counter into a 64-bit count: a reading lower than the
// previous one means that the counter wrapped, and 4294967296 ms are added from then on.
class TickWrap {
public:
    // raw: the counter's 32 bits taken as signed; negative readings are the unsigned values
    // 2147483648 to 4294967295.
    int64_t Read(int32_t raw);
    // The same for a reading that is already unsigned (a 64-bit counter never wraps here).
    int64_t ReadUnsigned(int64_t reading);

private:
    int64_t last_ = 0;
    int64_t wrapOffset_ = 0;
};

}  // namespace Clock
