// The calls the rest of the program makes on the sound output pipes (their state is
// Sound.OutputPipeTable). Until the sound layer opens a pipe these calls have nothing to act on.
#pragma once

#include <QString>
#include <cstdint>

#include "state/sound_state.h"

namespace Lib_DirectX {

// Stops a stream of a pipe (fade-out in ms, 0: at once). True when done.
bool DirectXOutStopSound(int16_t pipe, int16_t stream, int32_t fadeOutMs, const QString& caller);

// Resets the pipe's sound system so that the sound card is left free (players: 1 at the first
// initialisation, 4 before a retry or at exit).
void ResetSoundSystem(int16_t pipe, int16_t players);

}  // namespace Lib_DirectX

namespace Lib_Public {

// Stops the streams of output pipe 0 and resets its sound system, when the pipe was opened, so
// that the sound card is left free for the suite's other programs at shutdown.
void CloseSoundRessource();

}  // namespace Lib_Public
