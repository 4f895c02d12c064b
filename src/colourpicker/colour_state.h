// The colour dialog's shared types and the state its conversions, colour update, image builders
// and painting read and write: a colour value is 0x00BBGGRR, red in the low byte.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>

namespace ColourPicker {

// Hue in degrees (0 up to 359 once entered; -1: to be recomputed from the colour at the next
// update), saturation and brightness in percent, all unrounded.
struct HsbColor {
    double Hue = 0;
    double Saturation = 0;
    double Brightness = 0;
};

// A colour value's four bytes in storage order.
struct ColorBytes {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t High = 0;
};
ColorBytes ToBytes(int32_t color);
int32_t FromBytes(const ColorBytes& bytes);

// The six modes, in the order every mode test follows; they also index ModeImages.
enum class ColorMode : int {
    Hue = 0,
    Saturation = 1,
    Brightness = 2,
    Red = 3,
    Green = 4,
    Blue = 5
};
inline constexpr int kModeCount = 6;

// The field and bar images last built for a mode, and what they were built for.
struct ModeImageCache {
    QImage RectPicture;
    QImage BarPicture;
    bool WebSafe = false;
    ColorBytes Rgb;
    HsbColor Hsb;
};

// Entry i: the web-safe value of channel value i, ((i + 25) / 51) * 51.
using WebSafeTableType = std::array<uint8_t, 256>;
WebSafeTableType MakeWebSafeTable();

// The members the dialog's parts share, at their creation values.
struct ColourDialogState {
    bool Accepted = false;
    bool WebSafe = false;
    bool DraggingBar = false;
    bool DraggingRect = false;
    bool UpdatingText = false;
    int32_t RectStep = 0;
    int32_t RectWidth = 0;
    int32_t RectHeight = 0;
    int32_t BarHeight = 0;
    WebSafeTableType WebSafeTable{};
    int32_t CurrentColor = 0;
    int32_t OldColor = 0;
    HsbColor CurrentHsb;
    HsbColor LastHsb;
    std::array<ModeImageCache, kModeCount> ModeImages{};
    QImage RectPicture;
    QImage BarPicture;
    QImage ArrowIcon;
};

}  // namespace ColourPicker
