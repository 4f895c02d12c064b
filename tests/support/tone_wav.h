// Sound fixtures made by the tests: 16-bit PCM WAV files holding sine tones on given stretches of
// time and silence elsewhere, at any rate and channel count (every channel the same).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct ToneSpan {
    double frequency = 440;  // Hz
    double amplitude = 0.5;  // of full scale
    int64_t fromMs = 0;
    int64_t toMs = 0;
};

// Writes the file (durationMs long, the tones summed where they overlap); false when it cannot.
bool WriteToneWav(const QString& nativePath, int rate, int channels, int64_t durationMs,
                  const std::vector<ToneSpan>& tones);
