// The colour dialog's field and bar images. The per-pixel builders compose 24-bit bottom-up BGR
// pixel rows, which the drawing surface's SetDIBits turns into the picture; the gradient builders
// paint the same kinds of field with linear gradients.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "colourpicker/colour_state.h"

namespace ColourPicker {

// An image as pixel rows: 3 bytes per pixel (blue, green, red), the bottom row first, each row
// padded with zeros to Stride, a multiple of 4. Empty when the size cannot be built.
struct PixelRows {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
    QByteArray Bytes;
};

inline constexpr int32_t kBarWidth = 16;

// Bytes of one stored row of width pixels.
int32_t PaddedRowLength(int32_t width);
// The picture of a field's (RectWidth x RectHeight) or a bar's (16 x BarHeight) pixel rows, drawn
// one to one on a drawing surface; a null image when the rows are too short for it.
QImage PvExtractRect(const ColourDialogState& state, const QByteArray& rows);
QImage PvExtractBar(const ColourDialogState& state, const QByteArray& rows);

// Whether the picture exists and has that size in pixels.
bool PvCheckDimensions(const QImage& picture, int32_t width, int32_t height);

// Per-pixel builders: sizes, web-safe setting and table from the state. A size under 2 pixels in
// a direction the builder divides by gives empty rows and a null image. A channel reads 0 as red,
// 1 as green and any other value as blue.
PixelRows BarHueRows(const ColourDialogState& state);
PixelRows BarSaturationRows(const ColourDialogState& state, double hue, double brightness);
PixelRows BarBrightnessRows(const ColourDialogState& state, double hue, double saturation);
PixelRows BarRGBRows(const ColourDialogState& state, int32_t channel);
PixelRows RectHueRows(const ColourDialogState& state, const HsbColor& hsb);
PixelRows RectSaturationRows(const ColourDialogState& state, double saturation);
PixelRows RectBrightnessRows(const ColourDialogState& state, double brightness);
PixelRows RectRGBRows(const ColourDialogState& state, int32_t value, int32_t channel);

QImage PvCreateBarHue(const ColourDialogState& state);
QImage PvCreateBarSaturation(const ColourDialogState& state, double hue, double brightness);
QImage PvCreateBarBrightness(const ColourDialogState& state, double hue, double saturation);
QImage PvCreateBarRGB(const ColourDialogState& state, int32_t channel);
QImage PvCreateRectHue(const ColourDialogState& state, const HsbColor& hsb);
QImage PvCreateRectSaturation(const ColourDialogState& state, double saturation);
QImage PvCreateRectBrightness(const ColourDialogState& state, double brightness);
QImage PvCreateRectRGB(const ColourDialogState& state, int32_t value, int32_t channel);

// A two-vertex gradient fill: 16-bit channels (the 8-bit value in the high byte), from the upper
// left vertex to the lower right one (exclusive), along y when Vertical, else along x.
struct GradientVertex {
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Red = 0;
    uint16_t Green = 0;
    uint16_t Blue = 0;
    uint16_t Alpha = 0;
};
struct GradientFill {
    GradientVertex UpperLeft;
    GradientVertex LowerRight;
    bool Vertical = false;
};

// The fills of the gradient builders (one per column or row; empty under 2 pixels).
std::vector<GradientFill> RectHueAccelFills(const ColourDialogState& state, const double& hue);
std::vector<GradientFill> RectSaturationAccelFills(const ColourDialogState& state,
                                                   double saturation);
std::vector<GradientFill> RectBrightnessAccelFills(const ColourDialogState& state,
                                                   double brightness);
std::vector<GradientFill> RectRGBAccelFills(const ColourDialogState& state, int32_t value,
                                            int32_t channel);

// Gradient builders; they ignore the web-safe setting.
QImage PvCreateRectHueAccel(const ColourDialogState& state, const double& hue);
QImage PvCreateRectSaturationAccel(const ColourDialogState& state, double saturation);
QImage PvCreateRectBrightnessAccel(const ColourDialogState& state, double brightness);
QImage PvCreateRectRGBAccel(const ColourDialogState& state, int32_t value, int32_t channel);

}  // namespace ColourPicker
