// The launcher's tick counter of lib_zunder_launcher.h, on the platform's 32-bit counter and its
// wrap reader; the wrap state lives as long as the process.
#include "launcher/lib_zunder_launcher.h"

#include "platform/clock/clock.h"

namespace Lib_Zunder_Launcher {

int64_t TickCountMs() {
    static Clock::TickWrap wrap;
    return wrap.Read(Clock::TickCount32());
}

}  // namespace Lib_Zunder_Launcher
