// Playback on an output pipe: load a sound on a stream (start position, level, fades), play,
// pause and resume, stop, close, the end-of-sound event, and the measuring of a sound file's
// duration. The operations answer true on success and report every refused player call.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_DirectX {

// Loads the file (Windows form) on the stream, seeks to fadeInPosition (ms) when above 0, sets the
// level (offset + the analog level slider, dB) and the fades when either is above 0. True when
// the sound is loaded and every setting was accepted.
bool DirectXOutLoadSound(int16_t pipe, int16_t stream, const QString& caller, const QString& file,
                         int32_t fadeInPosition, int32_t fadeInDuration, float levelOffset,
                         const int32_t& fadeOutDuration);
bool DirectXOutPlaySound(int16_t pipe, int16_t stream);
// Pauses when pause is true, resumes otherwise.
bool DirectXOutPause(int16_t pipe, int16_t stream, bool pause);
// Stops the stream (over fadeOutMs when above 0; then the stream is left to end its fade). The
// caller text goes into the log line only.
bool DirectXOutStopSound(int16_t pipe, int16_t stream, int32_t fadeOutMs, const QString& caller);
bool DirectXOutCloseSound(int16_t pipe, int16_t stream, const QString& caller);
// The trigger clearing the load asks for: this player keeps no triggers.
void TriggerRemove(int16_t pipe, int16_t stream, int16_t first, int16_t last, bool flag,
                   const QString& caller);
// The player's end-of-sound event of a stream.
void DirectXOutSoundDone(int16_t pipe, int16_t stream);

// The duration of a sound file (Windows form) in ms, 0 when it cannot be told; frequency gets
// 48000 when the duration came from the file's size, else 0. A path measured less than a second
// ago gets the same answer again.
int32_t VerificationDureeSon(const QString& file, int32_t& frequency);

}  // namespace Lib_DirectX
