// The colour dialog's colour models: a colour value seen as HSB, CMYK, CIE XYZ and Lab, and its
// hexadecimal texts. Pure functions without state, shared by the colour update, the keyboard
// entry, the mouse drags and the image builders.
#pragma once

#include <QString>
#include <cstdint>

#include "colourpicker/colour_state.h"

namespace ColourPicker {

// Whole percentages 0-100, in this byte order.
struct CmykColor {
    uint8_t Cyan = 0;
    uint8_t Magenta = 0;
    uint8_t Yellow = 0;
    uint8_t Black = 0;
};

// CIE XYZ with white at Y = 1.
struct XyzColor {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// L from 0 to 100; a and b on half the CIE 1976 scale.
struct LabColor {
    double L = 0;
    double A = 0;
    double B = 0;
};

// The colour a caller's value stands for: a plain RGB value as it is, a system colour (0x800000nn)
// as the desktop's palette shows that element now (an unknown one reads as black), any other high
// byte dropped.
int32_t TranslateColor(int32_t color);

HsbColor PvRGBToHSB(int32_t color);
// hsb.Hue must be within 0 up to (not including) 360.
int32_t PvHSBToRGB(const HsbColor& hsb);
HsbColor PvInitHsb(double hue, double saturation, double brightness);
bool PvIsEqualHsb(const HsbColor& first, const HsbColor& second);

CmykColor PvRGBToCMYK(int32_t color);
XyzColor PvRGBToXYZ(int32_t color);
double PvRGBToXYZHelper(const double& fraction);
LabColor PvXYZToLAB(const XyzColor& xyz);
double PvRGBToLABHelper(const double& ratio);

// The last width characters of the upper-case hexadecimal digits behind width zeros.
QString PvHex(int32_t value, const int32_t& width);

// "HTML" text RRGGBB and "Hex" text BBGGRR, without prefix.
QString HtmlColorText(const ColorBytes& bytes);
QString HexColorText(const ColorBytes& bytes);

// Red, green and blue replaced by their web-safe levels; the high byte kept.
ColorBytes WebSafeBytes(const ColorBytes& bytes, const WebSafeTableType& table);

}  // namespace ColourPicker
