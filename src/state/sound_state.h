// The sound output pipes as the rest of the program sees them. The sound layer opens pipe 0 when
// the sound card is active; until then nothing is initialised.
#pragma once

#include <array>
#include <cstdint>

struct OutputPipe {
    bool Initialised = false;
    int16_t DeviceIndex = 0;
};

struct SoundState {
    std::array<OutputPipe, 4> OutputPipeTable;
};
extern SoundState Sound;
