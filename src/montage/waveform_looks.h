// The waveform colours of the five editors (the analysers' graphical settings): the wave of
// each track and of the mix, on black, with the dark grey centre line; and the duration texts,
// in the analysers' yellow on black, readable over a waveform and beside it.
#pragma once

#include <QColor>
#include <array>

namespace MontageLooks {

struct WaveLook {
    QRgb wave;
    QRgb background;
    QRgb centreLine;
};

inline constexpr QRgb kBackground = 0xFF000000;  // 0x000000
inline constexpr QRgb kCentreLine = 0xFF2F2F2F;
inline constexpr QRgb kOrange = 0xFFFF8000;  // red 255, green 128, blue 0

// Tracks 0 to 3.
inline constexpr std::array<WaveLook, 4> kPistes{{
    {kOrange, kBackground, kCentreLine},
    {kOrange, kBackground, kCentreLine},
    {0xFFF4390B, kBackground, kCentreLine},  // red 244, green 57, blue 11
    {0xFF3D39C6, kBackground, kCentreLine},  // red 61, green 57, blue 198
}};
inline constexpr WaveLook kMix{kOrange, kBackground, kCentreLine};

inline constexpr QRgb kDurationText = 0xFFFFFF00;  // red 255, green 255, blue 0

}  // namespace MontageLooks
