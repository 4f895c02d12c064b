// The colour dialog's field and bar images at the dialog's sizes: known pixels of each kind of
// field and bar, the pixel-row layout, web-safe images and sizes too small to build.
#include "colourpicker/colour_images.h"

#include <gtest/gtest.h>

#include <functional>

#include "colourpicker/colour_models.h"
#include "state/program_state.h"

namespace {

using namespace ColourPicker;

// A field of 300 columns has six steps of 50, one for each sixth of the hue circle. The web-safe
// table is filled in either mode, so the flag is the one thing that differs between the two
// states.
ColourDialogState DialogState(bool webSafe = false) {
    ColourDialogState state;
    state.RectWidth = 300;
    state.RectStep = 50;
    state.RectHeight = 302;
    state.BarHeight = 302;
    state.WebSafe = webSafe;
    state.WebSafeTable = MakeWebSafeTable();
    return state;
}

// Channels taken apart for readable expectations; the stream operator below lets googletest print
// them when a comparison fails.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}

TEST(ColourImages, BrightnessFieldAtFullBrightnessRunsThroughThePureHues) {
    const QImage field = PvCreateRectBrightness(DialogState(), 100);
    ASSERT_EQ(field.size(), QSize(300, 302));
    struct Case {
        int column;
        Rgb top;
    };
    // The top row has full saturation. Red stands at both ends because the hue circle closes, and
    // green and blue each hold for two columns where one step ends and the next begins. Around
    // yellow, green has climbed to 249 at column 49 and red has dropped to 249 at column 50.
    const Case cases[] = {{0, {255, 0, 0}},    {299, {255, 0, 0}}, {99, {0, 255, 0}},
                          {100, {0, 255, 0}},  {199, {0, 0, 255}}, {200, {0, 0, 255}},
                          {49, {255, 249, 0}}, {50, {249, 255, 0}}};
    for (const Case& c : cases) EXPECT_EQ(PixelAt(field, c.column, 0), c.top) << c.column;
    // Saturation falls to 0 towards the bottom row, which at full brightness is white for each
    // hue.
    for (int x = 0; x < 300; ++x) EXPECT_EQ(PixelAt(field, x, 301), (Rgb{255, 255, 255})) << x;
}

TEST(ColourImages, BrightnessFieldAtHalfBrightnessStopsAt127) {
    const QImage field = PvCreateRectBrightness(DialogState(), 50);
    // Half of 255 is 127.5 and the fraction is dropped, so no channel in the whole field may
    // exceed 127.
    int largest = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            const Rgb c = PixelAt(field, x, y);
            largest = std::max({largest, c.red, c.green, c.blue});
        }
    EXPECT_EQ(largest, 127);
}

TEST(ColourImages, DarkFieldsAndGreyRampsHaveNoHue) {
    const QImage dark = PvCreateRectBrightness(DialogState(), 0);
    const QImage saturated = PvCreateRectSaturation(DialogState(), 100);
    const QImage grey = PvCreateRectSaturation(DialogState(), 0);
    for (int x = 0; x < 300; ++x) {
        // Steps of 43 reach the last row exactly, as 7 * 43 = 301, so both edges are sampled.
        for (int y = 0; y < 302; y += 43) EXPECT_EQ(PixelAt(dark, x, y), (Rgb{0, 0, 0}));
        EXPECT_EQ(PixelAt(saturated, x, 301), (Rgb{0, 0, 0})) << x;
        EXPECT_EQ(PixelAt(grey, x, 0), (Rgb{255, 255, 255})) << x;
        EXPECT_EQ(PixelAt(grey, x, 301), (Rgb{0, 0, 0})) << x;
        // With saturation 0 the hue must have no effect, so each column has to match column 0
        // halfway down as well.
        EXPECT_EQ(PixelAt(grey, x, 150), PixelAt(grey, 0, 150)) << x;
    }
    EXPECT_EQ(PixelAt(saturated, 100, 0), (Rgb{0, 255, 0}));
}

TEST(ColourImages, HueFieldGoesFromGreyToThePureHue) {
    // Hue 120 is green. Saturation grows from left to right and brightness from bottom to top, so
    // the left edge is grey and the bottom row black.
    const QImage field = PvCreateRectHue(DialogState(), {120, 100, 100});
    EXPECT_EQ(PixelAt(field, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(field, 299, 0), (Rgb{0, 255, 0}));
    for (int x = 0; x < 300; ++x) EXPECT_EQ(PixelAt(field, x, 301), (Rgb{0, 0, 0})) << x;
}

TEST(ColourImages, RgbFieldHoldsTheFixedChannelAtItsCorners) {
    struct Case {
        int channel;
        Rgb bottomLeft, topRight;
    };
    // At the bottom left the two free channels are 0, at the top right both are 255, and the fixed
    // one is 200 in both places. Channel 7 behaves like 2: a number outside 0..2 ends up as blue.
    const Case cases[] = {{0, {200, 0, 0}, {200, 255, 255}},
                          {1, {0, 200, 0}, {255, 200, 255}},
                          {2, {0, 0, 200}, {255, 255, 200}},
                          {7, {0, 0, 200}, {255, 255, 200}}};
    for (const Case& c : cases) {
        const QImage field = PvCreateRectRGB(DialogState(), 200, c.channel);
        EXPECT_EQ(PixelAt(field, 0, 301), c.bottomLeft) << c.channel;
        EXPECT_EQ(PixelAt(field, 299, 0), c.topRight) << c.channel;
    }
}

TEST(ColourImages, BarsRunFromTheirBottomRowUp) {
    const ColourDialogState state = DialogState();
    struct Case {
        const char* name;
        QImage bar;
        Rgb bottom, top;
    };
    // The hue bar stops just short of the full circle: a blue of 4 out of 255 over a 60 degree
    // sixth is about one degree before red. The other bars climb from 0 to their full value.
    const Case cases[] = {
        {"hue", PvCreateBarHue(state), {255, 0, 0}, {255, 0, 4}},
        {"saturation", PvCreateBarSaturation(state, 240, 100), {255, 255, 255}, {0, 0, 255}},
        {"brightness", PvCreateBarBrightness(state, 120, 100), {0, 0, 0}, {0, 255, 0}},
        {"red", PvCreateBarRGB(state, 0), {0, 0, 0}, {255, 0, 0}},
        {"green", PvCreateBarRGB(state, 1), {0, 0, 0}, {0, 255, 0}},
        {"blue", PvCreateBarRGB(state, 2), {0, 0, 0}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.bar.size(), QSize(16, 302));
        EXPECT_EQ(PixelAt(c.bar, 0, 301), c.bottom);
        EXPECT_EQ(PixelAt(c.bar, 15, 0), c.top);
        // One row has one colour, so the first and last columns must agree.
        EXPECT_EQ(PixelAt(c.bar, 15, 150), PixelAt(c.bar, 0, 150));
    }
}

TEST(ColourImages, PixelRowsAreBottomUpBgrPaddedToFourBytes) {
    ColourDialogState state = DialogState();
    // 300 pixels take 900 bytes and 16 take 48, both already multiples of four. Width 5 is chosen
    // next because its 15 bytes need one byte of padding, giving a stride of 16 and 64 bytes for
    // four rows.
    EXPECT_EQ(RectRGBRows(state, 10, 0).Stride, 900);
    EXPECT_EQ(BarRGBRows(state, 0).Stride, 48);
    state.RectWidth = 5;
    state.RectHeight = 4;
    const PixelRows rows = RectRGBRows(state, 10, 0);
    ASSERT_EQ(rows.Stride, 16);
    ASSERT_EQ(rows.Bytes.size(), 64);
    // The conversion to uint8_t matters where char is signed: a stored 255 would otherwise compare
    // as -1.
    const auto byte = [&](int row, int offset) { return uint8_t(rows.Bytes[row * 16 + offset]); };
    // Stored row 0 is the bottom row: blue (the y channel) 0; the last one is the top, blue 255.
    EXPECT_EQ(byte(0, 0), 0);
    // Offset 2 is the first pixel's red, the fixed channel with the value 10.
    EXPECT_EQ(byte(0, 2), 10);
    EXPECT_EQ(byte(3, 0), 255);
    // The fifth pixel starts at 4 * 3 = 12, and its green lies one byte further on.
    EXPECT_EQ(byte(3, 12 + 1), 255);  // last pixel's green: the x channel at the right
    for (int row = 0; row < 4; ++row) EXPECT_EQ(byte(row, 15), 0) << row;
}

// Pixel rows of width x height in one colour, but for the first pixel of the first stored row.
QByteArray UniformRows(int width, int height, Rgb colour, Rgb firstPixel) {
    // Rounds the row length up to a multiple of four: width 5 gives 18 / 4 * 4 = 16, width 16
    // stays at 48. The buffer starts out zeroed, so padding needs no step of its own.
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray bytes(stride * height, '\0');
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // The one odd pixel sits in a corner, so a picture that is flipped or shifted puts it
            // in the wrong place.
            const Rgb pixel = (r == 0 && c == 0) ? firstPixel : colour;
            char* at = bytes.data() + r * stride + c * 3;
            at[0] = char(pixel.blue);
            at[1] = char(pixel.green);
            at[2] = char(pixel.red);
        }
    return bytes;
}

TEST(ColourImages, ExtractedPicturesShowThePixelRowsOneToOne) {
    const ColourDialogState state = DialogState();
    struct Case {
        bool field;
        Rgb colour, firstPixel;
    };
    // The colours include some with three different channels, which would reveal red and blue
    // being swapped.
    const Case cases[] = {{true, {255, 0, 0}, {0, 0, 255}},
                          {true, {18, 52, 86}, {255, 255, 255}},
                          {false, {0, 255, 0}, {0, 0, 0}},
                          {false, {1, 2, 3}, {250, 128, 7}}};
    for (const Case& c : cases) {
        const int width = c.field ? 300 : kBarWidth;
        const QByteArray rows = UniformRows(width, 302, c.colour, c.firstPixel);
        const QImage picture = c.field ? PvExtractRect(state, rows) : PvExtractBar(state, rows);
        SCOPED_TRACE(c.field ? "field" : "bar");
        ASSERT_EQ(picture.size(), QSize(width, 302));
        // The first stored row is the picture's bottom row.
        EXPECT_EQ(PixelAt(picture, 0, 301), c.firstPixel);
        // Gathers the comparison of some ninety thousand field pixels into one flag, so a wrong
        // picture gives one failure and not thousands.
        bool restUniform = true;
        for (int y = 0; y < 302; ++y)
            for (int x = 0; x < width; ++x)
                if (x != 0 || y != 301)
                    restUniform = restUniform && PixelAt(picture, x, y) == c.colour;
        EXPECT_TRUE(restUniform);
    }
}

TEST(ColourImages, ExtractingShortPixelRowsGivesNoPicture) {
    QByteArray rows = UniformRows(kBarWidth, 302, {9, 9, 9}, {9, 9, 9});
    // A bar row is exactly 48 bytes with no padding, so the byte cut off belongs to the last
    // stored pixel. No picture comes back, and the report names SetDIBits, the surface member that
    // refused the rows.
    rows.chop(1);
    Program.ListeIncidents[0].clear();
    EXPECT_TRUE(PvExtractBar(DialogState(), rows).isNull());
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].contains(QStringLiteral("Cls_ColorPicker:SetDIBits")));
}

using ImageBuilder = std::function<QImage(const ColourDialogState&)>;

// The images that follow web-safe mode. Several arguments lie off the web-safe levels on purpose
// of the check: a fixed channel of 117 is no multiple of 51 and would fail the level test if it
// were passed on unchanged.
const std::pair<const char*, ImageBuilder> kPerPixel[] = {
    {"bar hue", [](const ColourDialogState& s) { return PvCreateBarHue(s); }},
    {"bar saturation", [](const ColourDialogState& s) { return PvCreateBarSaturation(s, 33, 77); }},
    {"bar brightness",
     [](const ColourDialogState& s) { return PvCreateBarBrightness(s, 200, 60); }},
    {"bar rgb", [](const ColourDialogState& s) { return PvCreateBarRGB(s, 1); }},
    {"rect hue",
     [](const ColourDialogState& s) {
         return PvCreateRectHue(s, {77, 100, 100});
     }},
    {"rect saturation", [](const ColourDialogState& s) { return PvCreateRectSaturation(s, 63); }},
    {"rect brightness", [](const ColourDialogState& s) { return PvCreateRectBrightness(s, 81); }},
    {"rect rgb", [](const ColourDialogState& s) { return PvCreateRectRGB(s, 117, 2); }},
};

// The gradient-drawn counterparts of the four fields. They are kept apart because web-safe mode
// has no effect on them.
const std::pair<const char*, ImageBuilder> kGradient[] = {
    {"hue", [](const ColourDialogState& s) { return PvCreateRectHueAccel(s, 77.0); }},
    {"saturation", [](const ColourDialogState& s) { return PvCreateRectSaturationAccel(s, 63); }},
    {"brightness", [](const ColourDialogState& s) { return PvCreateRectBrightnessAccel(s, 81); }},
    {"rgb", [](const ColourDialogState& s) { return PvCreateRectRGBAccel(s, 117, 2); }},
};

TEST(ColourImages, WebSafeImagesUseOnlyTheSixLevels) {
    // Between 0 and 255 the multiples of 51 are 0, 51, 102, 153, 204 and 255, the six levels.
    const auto isLevel = [](int v) { return v % 51 == 0; };
    for (const auto& [name, build] : kPerPixel) {
        SCOPED_TRACE(name);
        const QImage image = build(DialogState(true));
        ASSERT_FALSE(image.isNull());
        bool allLevels = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Rgb c = PixelAt(image, x, y);
                allLevels = allLevels && isLevel(c.red) && isLevel(c.green) && isLevel(c.blue);
            }
        EXPECT_TRUE(allLevels);
    }
}

TEST(ColourImages, GradientFieldsIgnoreWebSafeMode) {
    for (const auto& [name, build] : kGradient) {
        const QImage image = build(DialogState(false));
        EXPECT_EQ(image.size(), QSize(300, 302)) << name;
        // Builds the same field again with the flag set and compares whole images, so a single
        // differing pixel fails.
        EXPECT_EQ(image, build(DialogState(true))) << name;
    }
}

TEST(ColourImages, GradientFieldsKeepTheFieldsOrientation) {
    // Gradients are interpolated, so a channel may be off by up to 2 from the exact value.
    const auto near = [](const Rgb& a, const Rgb& b) {
        return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
               std::abs(a.blue - b.blue) <= 2;
    };
    const QImage bright = PvCreateRectBrightnessAccel(DialogState(), 100);
    EXPECT_PRED2(near, PixelAt(bright, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_PRED2(near, PixelAt(bright, 150, 301), (Rgb{255, 255, 255}));
    const QImage hue = PvCreateRectHueAccel(DialogState(), 120.0);
    EXPECT_PRED2(near, PixelAt(hue, 299, 0), (Rgb{0, 255, 0}));
    EXPECT_PRED2(near, PixelAt(hue, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_PRED2(near, PixelAt(hue, 150, 301), (Rgb{0, 0, 0}));
    const QImage rgb = PvCreateRectRGBAccel(DialogState(), 200, 0);
    // The fixed channel is expected a little below 200 because it is scaled by 255, not 256, into
    // the 16-bit vertex: 200 * 255 = 51000, whose high byte is 199.
    EXPECT_PRED2(near, PixelAt(rgb, 0, 301), (Rgb{198, 0, 0}));
    EXPECT_PRED2(near, PixelAt(rgb, 299, 0), (Rgb{198, 254, 254}));
}

TEST(ColourImages, GradientVerticesCarrySixteenBitChannels) {
    // One horizontal fill per row, top row first. Fixed red and the row's blue are scaled by 255,
    // so 255 becomes 65025, while green runs across the row from 0 to 0xFF00, which is 255 * 256.
    // Blue falls to 0 in the last row, and the lower right corner (300, 302) lies just outside the
    // field.
    const std::vector<GradientFill> rgb = RectRGBAccelFills(DialogState(), 255, 0);
    ASSERT_EQ(rgb.size(), 302u);
    EXPECT_EQ(rgb.front().UpperLeft.Red, 65025);
    EXPECT_EQ(rgb.front().UpperLeft.Green, 0);
    EXPECT_EQ(rgb.front().LowerRight.Green, 0xFF00);
    EXPECT_EQ(rgb.front().UpperLeft.Blue, 65025);
    EXPECT_EQ(rgb.back().UpperLeft.Blue, 0);
    EXPECT_EQ(rgb.back().LowerRight.X, 300);
    EXPECT_EQ(rgb.back().LowerRight.Y, 302);

    // Here there is one vertical fill per column instead: pure hue at the top and white at the
    // bottom, so green in column 0 rises from 0 to 0xFF00.
    const std::vector<GradientFill> bright = RectBrightnessAccelFills(DialogState(), 100);
    ASSERT_EQ(bright.size(), 300u);
    EXPECT_TRUE(bright.front().Vertical);
    EXPECT_EQ(bright.front().UpperLeft.Red, 0xFF00);
    EXPECT_EQ(bright.front().UpperLeft.Green, 0);
    EXPECT_EQ(bright.front().LowerRight.Green, 0xFF00);  // saturation 0: white
}

TEST(ColourImages, SizesUnderTwoPixelsGiveEmptyPictures) {
    struct Size {
        int width, height, bar;
    };
    // The cases cover a width too small, a height too small, and zero with a negative bar. The bar
    // height is below 2 in each, so the field and bar builders must all return a null image for
    // each case.
    const Size sizes[] = {{1, 302, 1}, {300, 1, 0}, {0, 0, -4}};
    for (const Size& size : sizes) {
        ColourDialogState state = DialogState();
        state.RectWidth = size.width;
        // Keeps the step in line with the width; for widths 1 and 0 it becomes 0, which the
        // builders must cope with.
        state.RectStep = size.width / 6;
        state.RectHeight = size.height;
        state.BarHeight = size.bar;
        for (const auto& [name, build] : kPerPixel) EXPECT_TRUE(build(state).isNull()) << name;
        for (const auto& [name, build] : kGradient) EXPECT_TRUE(build(state).isNull()) << name;
        // The functions that make the pixel rows also return no bytes for these sizes, not just
        // the pictures built from them.
        EXPECT_TRUE(RectBrightnessRows(state, 50).Bytes.isEmpty());
        EXPECT_TRUE(BarHueRows(state).Bytes.isEmpty());
    }
}

TEST(ColourImages, SizeTestWantsAPictureOfExactlyThatSize) {
    const QImage field = PvCreateRectRGB(DialogState(), 0, 0);
    // A null picture never fits, and a picture one pixel off in either width or height is refused.
    EXPECT_FALSE(PvCheckDimensions(QImage(), 300, 302));
    EXPECT_TRUE(PvCheckDimensions(field, 300, 302));
    EXPECT_FALSE(PvCheckDimensions(field, 301, 302));
    EXPECT_FALSE(PvCheckDimensions(field, 300, 303));
}

}  // namespace
