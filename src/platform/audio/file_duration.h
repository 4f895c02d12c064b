// The length of a sound file without playing it: what its container states, or, when it states
// nothing, the count of its decoded samples.
#pragma once

#include <QString>
#include <cstdint>

namespace Audio::Engine {

// Milliseconds, or -1 when the file is not sound.
int64_t SoundFileDurationMs(const QString& nativePath);

}  // namespace Audio::Engine
