// The colour models as the dialog's boxes show them: HSB, CMYK, Lab and the two hexadecimal
// texts of known colours, HSB back to colour values, and the web-safe quantisation.
#include "colourpicker/colour_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "support/entry_traces.h"
#include "support/palette_scope.h"

namespace {

using namespace ColourPicker;

// Whole numbers as the boxes show them (halves to even) and Lab with one decimal.
QString Whole(double value) {
    // nearbyint follows the current rounding mode, by default halves to even, so 0.5 gives "0" and
    // 1.5 gives "2".
    return QString::number(std::nearbyint(value));
}
// Without the cut to 0.0 a tiny negative such as -1e-15 would keep its sign and print as "-0.0",
// which no longer matches the expected "0.0".
QString OneDecimal(double value) {
    // Greys' a and b are 0 only up to floating-point noise.
    return QString::number(std::fabs(value) < 1e-9 ? 0.0 : value, 'f', 1);
}

// One colour with the texts and numbers expected for it. A row may leave hsb or lab empty, which
// makes their pointers null and skips those checks; cmyk, html and hex are checked for every row.
struct ShownCase {
    const char* name;
    int32_t color;
    const char* hsb[3];
    int cmyk[4];
    const char* lab[3];
    const char* html;
    const char* hex;
};

// Colours are 0x00BBGGRR, so 0x0000FF is red. The CMYK percentages are cut, not rounded: grey 128
// has black 127 / 255 = 49.8, shown as 49, and 0xFF8040 with red 64 has cyan 191 / 255 = 74.9,
// shown as 74.
const ShownCase kShown[] = {
    {"red",
     0x0000FF,
     {"0", "100", "100"},
     {0, 100, 100, 0},
     {"53.2", "40.0", "33.6"},
     "FF0000",
     "0000FF"},
    {"grey 128",
     0x808080,
     {"0", "0", "50"},
     {0, 0, 0, 49},
     {"53.6", "0.0", "0.0"},
     "808080",
     "808080"},
    {"black", 0, {"0", "0", "0"}, {0, 0, 0, 100}, {"0.0", "0.0", "0.0"}, "000000", "000000"},
    {"white",
     0xFFFFFF,
     {"0", "0", "100"},
     {0, 0, 0, 0},
     {"100.0", "0.0", "0.0"},
     "FFFFFF",
     "FFFFFF"},
    {"magenta", 0xFF00FF, {"300", "100", "100"}, {0, 100, 0, 0}, {}, "FF00FF", "FF00FF"},
    {"0x00FF8040", 0xFF8040, {}, {74, 49, 0, 0}, {}, "4080FF", "FF8040"},
};

TEST(ColourModels, KnownColoursShowTheirValuesInEveryModel) {
    for (const ShownCase& c : kShown) {
        SCOPED_TRACE(c.name);
        const HsbColor hsb = PvRGBToHSB(c.color);
        // Only the first text is tested for null, so a row has to give all three texts or none.
        if (c.hsb[0]) {
            EXPECT_EQ(Whole(hsb.Hue), c.hsb[0]);
            EXPECT_EQ(Whole(hsb.Saturation), c.hsb[1]);
            EXPECT_EQ(Whole(hsb.Brightness), c.hsb[2]);
        }
        const CmykColor cmyk = PvRGBToCMYK(c.color);
        EXPECT_EQ(cmyk.Cyan, c.cmyk[0]);
        EXPECT_EQ(cmyk.Magenta, c.cmyk[1]);
        EXPECT_EQ(cmyk.Yellow, c.cmyk[2]);
        EXPECT_EQ(cmyk.Black, c.cmyk[3]);
        // Lab is reached by way of XYZ, so a wrong Lab value may come from either conversion.
        const LabColor lab = PvXYZToLAB(PvRGBToXYZ(c.color));
        if (c.lab[0]) {
            EXPECT_EQ(OneDecimal(lab.L), c.lab[0]);
            // The unrounded value is printed on failure, since the one-decimal text hides how far
            // off it was.
            EXPECT_EQ(OneDecimal(lab.A), c.lab[1]) << lab.A;
            EXPECT_EQ(OneDecimal(lab.B), c.lab[2]) << lab.B;
        }
        // Both texts come from the same bytes in opposite order: for red the first starts with the
        // red byte, "FF0000", and the second ends with it, "0000FF".
        EXPECT_EQ(HtmlColorText(ToBytes(c.color)), c.html);
        EXPECT_EQ(HexColorText(ToBytes(c.color)), c.hex);
    }
}

TEST(ColourModels, RedAndWhiteMeetTheXyzPrimariesAndWhitePoint) {
    const XyzColor red = PvRGBToXYZ(0x0000FF);
    EXPECT_DOUBLE_EQ(red.X, 0.412453);
    EXPECT_DOUBLE_EQ(red.Y, 0.212671);
    EXPECT_DOUBLE_EQ(red.Z, 0.019334);
    // White adds up the shares of all three channels, so it is compared with a small tolerance,
    // while red above has to match almost to the last bit.
    const XyzColor white = PvRGBToXYZ(0xFFFFFF);
    EXPECT_NEAR(white.X, 0.950456, 1e-12);
    EXPECT_NEAR(white.Y, 1.0, 1e-12);
    EXPECT_NEAR(white.Z, 1.088754, 1e-12);
    const LabColor black = PvXYZToLAB(PvRGBToXYZ(0));
    EXPECT_EQ(black.L, 0);
}

// Hue is in degrees, saturation and brightness in percent. Half brightness gives 127.5, which goes
// to the even 128, or 0x80. Hue 359 leaves 255 / 60 = 4.25 of blue, so the blue byte is 4 in
// 0x0400FF. At saturation 0 the hue has no effect, as {200, 0, 80} shows.
TEST(ColourModels, HsbGivesColourValuesRoundedHalfToEven) {
    struct Case {
        HsbColor hsb;
        int32_t color;
    };
    const Case cases[] = {
        {{0, 100, 100}, 0x0000FF},   {{120, 100, 100}, 65280},    {{240, 100, 100}, 0xFF0000},
        {{0, 0, 50}, 0x808080},      {{200, 0, 80}, 0xCCCCCC},    {{0, 0, 100}, 0xFFFFFF},
        {{300, 100, 100}, 0xFF00FF}, {{359, 100, 100}, 0x0400FF}, {{0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PvHSBToRGB(c.hsb), c.color)
            << c.hsb.Hue << "," << c.hsb.Saturation << "," << c.hsb.Brightness;
}

TEST(ColourModels, AGreyGoesToHsbAndBackUnchanged) {
    for (int grey = 0; grey < 256; ++grey) {
        // The factor repeats the byte in all three channels: 128 becomes 0x808080.
        const int32_t color = grey * 0x010101;
        EXPECT_EQ(PvHSBToRGB(PvRGBToHSB(color)), color) << grey;
    }
}

TEST(ColourModels, HsbRecordsCompareExactly) {
    const HsbColor first = PvInitHsb(10, 20, 30);
    EXPECT_TRUE(PvIsEqualHsb(first, PvInitHsb(10, 20, 30)));
    // The next double above 30 already counts as different, so the comparison has no tolerance.
    EXPECT_FALSE(PvIsEqualHsb(first, PvInitHsb(10, 20, std::nextafter(30.0, 31.0))));
}

TEST(ColourModels, HexTextKeepsTheLastWidthDigits) {
    struct Case {
        int32_t value;
        int32_t width;
        const char* text;
    };
    // Longer texts lose their leading digits, as 256 is 100 in hexadecimal and leaves "00".
    // Shorter ones are filled with zeros, also for negatives: -2 has eight digits and gets "00" in
    // front, not "FF".
    const Case cases[] = {{10, 2, "0A"},    {255, 2, "FF"},      {256, 2, "00"},
                          {255, 4, "00FF"}, {-1, 8, "FFFFFFFF"}, {-2, 10, "00FFFFFFFE"}};
    for (const Case& c : cases) EXPECT_EQ(PvHex(c.value, c.width), c.text) << c.value;
}

TEST(ColourModels, WebSafeQuantisationStepsBetweenLevels) {
    const WebSafeTableType table = MakeWebSafeTable();
    struct Case {
        uint8_t in, out;
    };
    // The levels are multiples of 51 and each pair of inputs lies on either side of a midpoint:
    // 25.5 parts 25 from 26, 127.5 parts 127 from 128.
    const Case cases[] = {{25, 0}, {26, 51}, {127, 102}, {128, 153}, {229, 204}, {230, 255}};
    for (const Case& c : cases) {
        const ColorBytes safe = WebSafeBytes({c.in, c.in, c.in, 0}, table);
        EXPECT_EQ(safe.Red, c.out) << int(c.in);
        EXPECT_EQ(safe.Green, c.out) << int(c.in);
        EXPECT_EQ(safe.Blue, c.out) << int(c.in);
    }
}

// A system colour is converted as the colour it stands for: here a light grey button face.
TEST(ColourModels, ASystemColourConvertsAsItsColour) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    const PaletteScope scope(palette);
    // The set high bit marks a system colour and the low byte selects it. The literal does not fit
    // a signed 32-bit integer, hence the cast.
    const HsbColor hsb = PvRGBToHSB(int32_t(0x8000000F));
    EXPECT_EQ(hsb.Saturation, 0);
    EXPECT_DOUBLE_EQ(hsb.Brightness, 200 * 100 / 255.0);
    EXPECT_EQ(PvRGBToCMYK(int32_t(0x800000FF)).Black, 100);  // unknown: black
}

TEST(ColourModels, HelpersAndTheBlackOfCmykWriteTheirEntryTraces) {
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"FrmColorPicker:PvRGBToXYZHelper", [] { PvRGBToXYZHelper(0.5); }},
        {"FrmColorPicker:PvRGBToLABHelper", [] { PvRGBToLABHelper(0.5); }},
        // The black of CMYK is the smallest of c, m and y, taken through PvMin.
        {"FrmColorPicker:PvMin", [] { PvRGBToCMYK(0x336699); }},
    };
    // Each routine has to leave its trace in the log and on the screen alike; the label in the
    // message tells which one did not.
    for (const auto& [label, call] : routines) {
        const Traces traces = TracesOf(QString::fromLatin1(label), call);
        EXPECT_TRUE(traces.log) << label;
        EXPECT_TRUE(traces.screen) << label;
    }
}

}  // namespace
