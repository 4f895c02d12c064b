// The wait before every command of the Music Story record panel: a delete or a save of the panel
// that still runs (its events are what let the next command in) is given time to end.
#pragma once

#include <cstdint>

namespace Lib_Web {

// The limit of each of the two waits, in milliseconds.
inline constexpr int64_t kUpdateWaitLimitMs = 30000;

// Returns once neither MusicRecordDeleteRunning nor MusicRecordSaveRunning is set, the window's
// events running meanwhile, or once each wait has reached its limit (silently).
void AttenteFinMAJBase();

}  // namespace Lib_Web
