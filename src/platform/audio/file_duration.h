// The length of a sound file without playing it: what its container states, or, when it states
// nothing, the count of its decoded samples; and whether it decodes to any sound at all.
#pragma once

#include <QString>
#include <cstdint>

namespace Audio::Engine {

// Milliseconds, or -1 when the file is not sound.
int64_t SoundFileDurationMs(const QString& nativePath);

// Whether the file decodes to a sound of some length: read only as far as its first decoded
// samples, whatever its length. An encoder given nothing to encode still writes a valid file,
// which a container's stated length does not always tell apart. why: the reason when it does not.
bool DecodesToSound(const QString& nativePath, QString& why);

}  // namespace Audio::Engine
