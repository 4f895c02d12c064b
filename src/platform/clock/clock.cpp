// The boot-time clock and the 32-bit wrap reader of clock.h.
#include "platform/clock/clock.h"

#include <ctime>

namespace Clock {

int64_t BootMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int32_t TickCount32() {
    return static_cast<int32_t>(static_cast<uint32_t>(BootMs()));
}

int64_t TickWrap::Read(int32_t raw) {
    int64_t reading = raw;
    // Without this, passing 2147483647 would look like a wrap; -1 becomes 4294967295.
    if (reading < 0) reading += 4294967296LL;
    return ReadUnsigned(reading);
}

int64_t TickWrap::ReadUnsigned(int64_t reading) {
    // An equal reading adds nothing. After 4294967290, a reading of 5 returns 4294967301. Calls
    // must come less than one wrap apart, or a wrap goes uncounted.
    if (reading < last_) wrapOffset_ += 4294967296LL;
    last_ = reading;
    return wrapOffset_ + last_;
}

}  // namespace Clock
