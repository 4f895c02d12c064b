// The launcher's module: its tick counter, a millisecond count that keeps growing across the
// wrap of the system's 32-bit tick counter, so that the launcher's wait always ends on time.
#pragma once

#include <cstdint>

namespace Lib_Zunder_Launcher {

// Milliseconds since the computer started, from successive readings of the 32-bit counter.
int64_t TickCountMs();

}  // namespace Lib_Zunder_Launcher
