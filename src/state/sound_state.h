// The shared state of the sound output: the one output pipe (pipe 0), whether its player has
// listed a device and accepted its initialisation, the devices refused during the run, the
// player's version and the last sound duration measured. The sound layer writes it; the options
// dialog, the release at exit and the pre-listening read it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct OutputPipe {
    // The player accepted its initialisation on Device.
    bool Initialised = false;
    // Output devices the player listed at the last opening.
    int16_t DeviceCount = 0;
    // The pipe's device: its line in the device list of the options dialog.
    int16_t Device = 0;
};

// The last measured sound duration, answered again for the same path within a second.
struct SoundDurationRecord {
    QString FileName;
    int32_t Duration = 0;   // ms
    int32_t Frequency = 0;  // Hz: 48000 for a duration told by the file's size, else 0
    int64_t MeasuredTick = 0;
};

struct SoundState {
    static constexpr int kDevices = 32;

    std::array<OutputPipe, 1> OutputPipeTable;
    // 1 once the player listed at least one output device for the pipe; never cleared.
    std::array<int32_t, 1> OutputPipeReady{};
    // Devices the player refused for want of a valid driver; refused for the rest of the run.
    std::array<bool, kDevices> OutputDeviceInvalid{};
    // The player's version as a number (7.05 for 7.5); 0 until read.
    float AudioEngineVersion = 0;
    SoundDurationRecord SoundDurationCache;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern SoundState Sound;
