// The colour dialog's colour models. The formulas keep the dialog's historical numbers (a single
// 1/0.45 power law, half-scale a and b, truncated CMYK) so that the boxes show what users know.
#include "colourpicker/colour_models.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

#include "colourpicker/frm_colorpicker.h"
#include "core/error_reporter.h"

namespace ColourPicker {

namespace {

// D65 white point the XYZ rows sum to.
constexpr double kWhiteX = 0.950456;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.088754;

// Rounds to the nearest byte, halves to even. Out of range is an overflow: reported, and the
// caller's component stays 0.
uint8_t RoundToByte(const QString& label, double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 0 && rounded <= 255)) {
        Lib_Public::ReportError(label, ErrNo::Overflow, QStringLiteral("Overflow"));
        return 0;
    }
    return uint8_t(rounded);
}

}  // namespace

namespace {

// Where a system colour 0x800000nn reads its current value: the palette group and role of the
// desktop element it names, by index. NoRole: an index without an element, which reads as black.
struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr std::array<SystemColourRole, 31> kSystemColourRoles = {{
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Window},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive caption
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window background
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Button},             // 10 active border
    {QPalette::Inactive, QPalette::Button},           // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlight text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::Text},             // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tooltip background
    {QPalette::Active, QPalette::NoRole},             // 25 (no element)
    {QPalette::Active, QPalette::Link},               // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},          // 27 gradient of the active caption
    {QPalette::Inactive, QPalette::Highlight},        // 28 gradient of the inactive caption
    {QPalette::Active, QPalette::Highlight},          // 29 menu highlight
    {QPalette::Active, QPalette::Window},             // 30 menu bar
}};

}  // namespace

int32_t TranslateColor(int32_t color) {
    const auto value = uint32_t(color);
    if ((value & 0xFF000000u) == 0) return color;
    if ((value & 0xFF000000u) == 0x80000000u) {
        const uint32_t index = value & 0xFFFFFFu;
        // An unknown system colour is refused by the platform, which leaves black.
        if (index >= kSystemColourRoles.size()) return 0;
        const SystemColourRole& entry = kSystemColourRoles[index];
        if (entry.role == QPalette::NoRole) return 0;
        const QColor colour = QGuiApplication::palette().color(entry.group, entry.role);
        return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    }
    // A palette-relative value names its colour in the low bytes.
    return int32_t(value & 0xFFFFFFu);
}

HsbColor PvRGBToHSB(int32_t color) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvRGBToHSB"));
    const ColorBytes bytes = ToBytes(TranslateColor(color));
    const int red = bytes.Red, green = bytes.Green, blue = bytes.Blue;
    const int max = std::max({red, green, blue});
    const int min = std::min({red, green, blue});
    const int chroma = max - min;
    HsbColor hsb;
    hsb.Brightness = double(max * 100) / 255.0;
    // Black and every grey end early: they have no hue, and the divisions below would be by 0.
    if (max == 0) return hsb;
    hsb.Saturation = double(chroma) / double(max) * 100.0;
    if (chroma == 0) return hsb;
    double h;
    if (max == red)
        h = double(green - blue) / chroma;
    else if (max == green)
        h = double(blue - red) / chroma + 2;
    else
        h = double(red - green) / chroma + 4;
    hsb.Hue = h * 60;
    if (hsb.Hue < 0) hsb.Hue += 360;
    return hsb;
}

int32_t PvHSBToRGB(const HsbColor& hsb) {
    const QString label = QStringLiteral("FrmColorPicker:PvHSBToRGB");
    Lib_Public::EntryTrace(label);
    ColorBytes bytes;
    if (hsb.Saturation > 0) {
        const double h = hsb.Hue / 60;
        const double v = hsb.Brightness / 100;
        const double s = hsb.Saturation / 100;
        const int i = int(std::floor(h));
        const double f = h - i;
        const double p = (1 - s) * v;
        const double q = (1 - s * f) * v;
        const double t = (1 - (1 - f) * s) * v;
        struct Triple {
            double red, green, blue;
        };
        const Triple sectors[6] = {{v, t, p}, {q, v, p}, {p, v, t},
                                   {p, q, v}, {t, p, v}, {v, p, q}};
        if (i >= 0 && i < 6) {
            const Triple& c = sectors[i];
            bytes.Red = RoundToByte(label, c.red * 255);
            bytes.Green = RoundToByte(label, c.green * 255);
            bytes.Blue = RoundToByte(label, c.blue * 255);
        }
    } else {
        const uint8_t grey = RoundToByte(label, hsb.Brightness * 255 / 100);
        bytes.Red = bytes.Green = bytes.Blue = grey;
    }
    return FromBytes(bytes);
}

HsbColor PvInitHsb(double hue, double saturation, double brightness) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvInitHsb"));
    return {hue, saturation, brightness};
}

bool PvIsEqualHsb(const HsbColor& first, const HsbColor& second) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvIsEqualHsb"));
    return first.Hue == second.Hue && first.Saturation == second.Saturation &&
           first.Brightness == second.Brightness;
}

CmykColor PvRGBToCMYK(int32_t color) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvRGBToCMYK"));
    const ColorBytes bytes = ToBytes(TranslateColor(color));
    const int c = (255 - bytes.Red) * 100 / 255;
    const int m = (255 - bytes.Green) * 100 / 255;
    const int y = (255 - bytes.Blue) * 100 / 255;
    const int black = FrmColorPicker::PvMin(FrmColorPicker::PvMin(c, m), y);
    // The colour components are deliberately not rescaled by (100 - black).
    return {uint8_t(c - black), uint8_t(m - black), uint8_t(y - black), uint8_t(black)};
}

double PvRGBToXYZHelper(const double& fraction) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvRGBToXYZHelper"));
    return std::pow(fraction, 1.0 / 0.45);
}

XyzColor PvRGBToXYZ(int32_t color) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvRGBToXYZ"));
    const ColorBytes bytes = ToBytes(TranslateColor(color));
    const double r = PvRGBToXYZHelper(bytes.Red / 255.0);
    const double g = PvRGBToXYZHelper(bytes.Green / 255.0);
    const double b = PvRGBToXYZHelper(bytes.Blue / 255.0);
    return {0.412453 * r + 0.35758 * g + 0.180423 * b, 0.212671 * r + 0.71516 * g + 0.072169 * b,
            0.019334 * r + 0.119193 * g + 0.950227 * b};
}

double PvRGBToLABHelper(const double& ratio) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvRGBToLABHelper"));
    return std::pow(ratio, 1.0 / 3.0);
}

LabColor PvXYZToLAB(const XyzColor& xyz) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvXYZToLAB"));
    const double fx = PvRGBToLABHelper(xyz.X / kWhiteX);
    const double fy = PvRGBToLABHelper(xyz.Y / kWhiteY);
    const double fz = PvRGBToLABHelper(xyz.Z / kWhiteZ);
    LabColor lab;
    lab.L = xyz.Y < 0.008856 ? 903.3 * xyz.Y : 116 * fy - 16;
    lab.A = (fx - fy) * 500 / 2;
    lab.B = (fy - fz) * 200 / 2;
    return lab;
}

QString PvHex(int32_t value, const int32_t& width) {
    Lib_Public::EntryTrace(QStringLiteral("FrmColorPicker:PvHex"));
    if (width <= 0) return {};
    const QString digits =
        QString(width, QLatin1Char('0')) + QString::number(uint32_t(value), 16).toUpper();
    return digits.right(width);
}

QString HtmlColorText(const ColorBytes& bytes) {
    const int32_t width = 2;
    return PvHex(bytes.Red, width) + PvHex(bytes.Green, width) + PvHex(bytes.Blue, width);
}

QString HexColorText(const ColorBytes& bytes) {
    const int32_t width = 2;
    return PvHex(bytes.Blue, width) + PvHex(bytes.Green, width) + PvHex(bytes.Red, width);
}

ColorBytes WebSafeBytes(const ColorBytes& bytes, const WebSafeTableType& table) {
    return {table[bytes.Red], table[bytes.Green], table[bytes.Blue], bytes.High};
}

}  // namespace ColourPicker
