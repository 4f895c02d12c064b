// The drawing surface's pixels: rectangle and line edges, 3-D borders, pixel rows read bottom-up,
// transparent icon pixels, independent picture copies, and its life on own and borrowed images;
// its colour mixes and channel forms, and the system version it reads once.
#include "colourpicker/cls_colorpicker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/program_state.h"
#include "support/palette_scope.h"

namespace ColourPicker {

// Forwards to PvAlphaBlend, PvRed, PvGreen and PvBlue so that the tests below reach them through
// one named type. It sits in ColourPicker and not in the unnamed namespace, where its name would
// be local to this source file and a friend declaration elsewhere could not mean it.
struct SurfaceTestPeer {
    static int32_t AlphaBlend(int32_t first, int32_t second, double weight) {
        return Cls_ColorPicker::PvAlphaBlend(first, second, weight);
    }
    static int32_t Red(int32_t colour) { return Cls_ColorPicker::PvRed(colour); }
    static int32_t Green(int32_t colour) { return Cls_ColorPicker::PvGreen(colour); }
    static int32_t Blue(int32_t colour) { return Cls_ColorPicker::PvBlue(colour); }
};

}  // namespace ColourPicker

namespace {

using namespace ColourPicker;

// Colour values keep red in the lowest byte, green in the next and blue in the third, so 0x0000FF
// is red and 0xFF0000 is blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kMagenta = 0xFF00FF;
// The desktop's button shadow and highlight in the edge test.
constexpr int32_t kShadow = 0x605040;
// The three channels differ in both edge colours, so a swap of red and blue would show: 0xC0D0E0
// is red 0xE0, green 0xD0, blue 0xC0.
constexpr int32_t kHighlight = 0xC0D0E0;

// The colour value of one pixel of a picture.
int32_t At(const QImage& image, int x, int y) {
    // Packs the channels with red lowest and drops alpha: red 1, green 2, blue 3 gives 0x030201.
    // Tests that care about transparency read the QRgb pixel instead.
    const QColor c = image.pixelColor(x, y);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Takes a fresh picture of the surface for each pixel read and dereferences it unchecked, so the
// surface must already exist; before Init, Image() is empty.
int32_t At(const Cls_ColorPicker& surface, int x, int y) {
    return At(surface.Image()->Handle, x, y);
}

// Pixel rows of a picture given top row first as colour values, laid out bottom row first.
QByteArray PixelRows(const std::vector<std::vector<int32_t>>& topDown) {
    // Walks the rows from last to first and writes each pixel as blue, green, red. The padding
    // test looks at the total length, not the row's, which works because each earlier row already
    // ended on a multiple of four: three pixels give 9 bytes, filled up to 12, and the second row
    // ends at 24.
    QByteArray bits;
    for (auto row = topDown.rbegin(); row != topDown.rend(); ++row) {
        for (int32_t colour : *row) {
            bits.append(char((colour >> 16) & 0xFF));
            bits.append(char((colour >> 8) & 0xFF));
            bits.append(char(colour & 0xFF));
        }
        while (bits.size() % 4 != 0) bits.append('\0');
    }
    return bits;
}

// Gives each test its own white surface of 16 by 12 pixels, so the last column is 15 and the last
// row is 11. The coordinates in the tests rest on that size.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Program outlives the single test, so an error left by an earlier one is wiped before the
        // surface is made.
        Program.LastError = {};
        // A failed ASSERT here leaves SetUp at once and googletest then skips the test body, so no
        // test draws on a surface that could not be made.
        ASSERT_NE(surface.Init(16, 12), nullptr);
        surface.Cls(0xFFFFFF);
    }
    Cls_ColorPicker surface;
};

TEST_F(SurfaceTest, FillRectWithDefaultEdgesReachesTheBottomRightCorner) {
    // An edge of -1 stands for the surface's own edge, here 16 and 12. The fill covers columns 10
    // to 15 and rows 10 to 11, and the pixels just left of it and just above it stay white.
    surface.FillRect(10, 10, -1, -1, kRed);
    EXPECT_EQ(At(surface, 10, 10), kRed);
    EXPECT_EQ(At(surface, 15, 11), kRed);
    EXPECT_EQ(At(surface, 9, 10), 0xFFFFFF);
    EXPECT_EQ(At(surface, 10, 9), 0xFFFFFF);
}

TEST_F(SurfaceTest, FillRectLeavesItsRightAndBottomEdgesOut) {
    // Edges 2, 3, 6, 8 paint columns 2 to 5 and rows 3 to 7. The last two checks sit one pixel
    // beyond the right and the bottom edge.
    surface.FillRect(2, 3, 6, 8, kBlue);
    EXPECT_EQ(At(surface, 2, 3), kBlue);
    EXPECT_EQ(At(surface, 5, 7), kBlue);
    EXPECT_EQ(At(surface, 6, 7), 0xFFFFFF);
    EXPECT_EQ(At(surface, 5, 8), 0xFFFFFF);
}

TEST_F(SurfaceTest, FillWithNeitherColourNorBrushPaintsNothing) {
    // With the colour left at its default and no brush given, both calls must leave the white of
    // SetUp. A brush given together with NoColor does paint, as the second fill shows.
    surface.FillRect(0, 0, -1, -1);
    surface.Cls();
    EXPECT_EQ(At(surface, 0, 0), 0xFFFFFF);
    surface.FillRect(0, 0, 4, 4, NoColor, QBrush(Qt::green));
    EXPECT_EQ(At(surface, 3, 3), 0x00FF00);
}

TEST_F(SurfaceTest, FrameRectDrawsOnePixelInsideItsRightAndBottomEdges) {
    // The right and bottom edges passed are 15 and 11, so the frame lies on columns 1 and 14 and
    // on rows 1 and 10.
    surface.FrameRect(1, 1, surface.Width() - 1, surface.Height() - 1, 0);
    // Four corners and two points along the sides are black; the rest lie one step outside the
    // frame or one step inside it, which shows a line one pixel thick and no filling.
    const struct {
        int x, y;
        int32_t colour;
    } cases[] = {
        {1, 1, 0},         {14, 1, 0},        {1, 10, 0},       {14, 10, 0},
        {7, 1, 0},         {14, 5, 0},        {0, 0, 0xFFFFFF}, {15, 11, 0xFFFFFF},
        {15, 5, 0xFFFFFF}, {7, 11, 0xFFFFFF}, {2, 2, 0xFFFFFF}, {13, 9, 0xFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(At(surface, c.x, c.y), c.colour) << c.x << ',' << c.y;
}

TEST_F(SurfaceTest, DefaultEdgeIsSunkenAroundTheWholeSurface) {
    // DrawEdge takes its two colours from the application's palette, so it has to run while the
    // scope holds the changed one. Dark serves as the shadow and Light as the highlight.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Dark, ToQColor(kShadow));
    palette.setColor(QPalette::Light, ToQColor(kHighlight));
    const PaletteScope scope(palette);
    surface.DrawEdge();
    // Sunken means shadow along the top and left, highlight along the bottom and right. The corner
    // (15, 11) belongs to the highlight, and (1, 1) still being white shows that the edge is one
    // pixel wide.
    const struct {
        int x, y;
        int32_t colour;
    } cases[] = {
        {0, 0, kShadow},     {7, 0, kShadow},      {0, 6, kShadow},  {7, 11, kHighlight},
        {15, 6, kHighlight}, {15, 11, kHighlight}, {1, 1, 0xFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(At(surface, c.x, c.y), c.colour) << c.x << ',' << c.y;
}

TEST_F(SurfaceTest, LinesLeaveOutTheirEndPoint) {
    // A line from column 2 to column 8 paints 2 to 7; the vertical one from row 3 to row 9 paints
    // 3 to 8. Joined lines therefore do not paint their shared point twice.
    surface.DrawLine(2, 1, 8, 1, kRed);
    surface.DrawLine(3, 3, 3, 9, kBlue);
    EXPECT_EQ(At(surface, 2, 1), kRed);
    EXPECT_EQ(At(surface, 7, 1), kRed);
    EXPECT_EQ(At(surface, 8, 1), 0xFFFFFF);
    EXPECT_EQ(At(surface, 3, 3), kBlue);
    EXPECT_EQ(At(surface, 3, 8), kBlue);
    EXPECT_EQ(At(surface, 3, 9), 0xFFFFFF);
}

TEST_F(SurfaceTest, LineWithoutColourGoesBackToTheDefaultPenAndCanContinue) {
    // A line with a colour leaves its pen selected after the call, and the next line without one
    // drops that pen and draws in black.
    surface.DrawLine(0, 0, 5, 0, kRed);
    EXPECT_TRUE(surface.Pen().has_value());
    surface.DrawLine(1, 2, 1, 5);
    EXPECT_FALSE(surface.Pen().has_value());
    EXPECT_EQ(At(surface, 1, 3), 0);
    // A starting x of -1 continues from where the last line ended, and the 0 given as y is not
    // used. That end point, (1, 5), was left out by the line before; this one runs along row 5 and
    // stops short of column 6.
    surface.DrawLine(-1, 0, 6, 5, kBlue);  // from (1, 5)
    EXPECT_EQ(At(surface, 3, 5), kBlue);
    EXPECT_EQ(At(surface, 6, 5), 0xFFFFFF);
}

TEST_F(SurfaceTest, PenMixCombinesLinesWithTheSurface) {
    surface.Cls(0x0F0F0F);
    // Expected values follow bit by bit from the pen 0x0000FF and the surface 0x0F0F0F. For mode
    // 7, 0x0F xor 0x00 leaves 0x0F in blue and green, and 0x0F xor 0xFF gives 0xF0 in red:
    // 0x0F0FF0.
    const struct {
        int32_t mode, expected;
    } cases[] = {
        {1, 0x000000},   // black
        {6, 0xF0F0F0},   // not the surface
        {7, 0x0F0FF0},   // pen xor surface
        {11, 0x0F0F0F},  // leaves the surface
        {13, 0x0000FF},  // the pen
        {15, 0x0F0FFF},  // pen or surface
        {16, 0xFFFFFF},  // white
    };
    // Each mode draws on a row of its own, so it meets the untouched 0x0F0F0F and not the result
    // of the case before.
    int y = 0;
    for (const auto& c : cases) {
        surface.SetDrawMode(c.mode);
        EXPECT_EQ(surface.DrawMode(), c.mode);
        surface.DrawLine(0, y, 4, y, kRed);
        EXPECT_EQ(At(surface, 2, y), c.expected) << c.mode;
        ++y;
    }
    // 17 lies past the last mode; afterwards the mode reads 16, which is also what the last case
    // had set.
    surface.SetDrawMode(17);
    EXPECT_EQ(surface.DrawMode(), 16);
}

TEST_F(SurfaceTest, EllipseWithColourKeepsItsPenAndStaysInsideTheRectangle) {
    // The rectangle's right and bottom edges are left out as in FillRect, so column 12 and row 10
    // must stay white along their full length. The centre (7, 6) stays white too: a colour draws
    // the outline and fills nothing.
    surface.DrawEllipse(2, 2, 12, 10, kRed);
    ASSERT_TRUE(surface.Pen().has_value());
    EXPECT_EQ(surface.Pen()->color(), ToQColor(kRed));
    EXPECT_EQ(At(surface, 7, 2), kRed);
    EXPECT_EQ(At(surface, 7, 6), 0xFFFFFF);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(At(surface, 12, y), 0xFFFFFF) << y;
    for (int x = 0; x < 16; ++x) EXPECT_EQ(At(surface, x, 10), 0xFFFFFF) << x;
}

TEST_F(SurfaceTest, DotBrushIsMadeOnceAndOutlivesABrushChange) {
    surface.SetForeColor(0);
    surface.SetBackColor(0xFFFFFF);
    // The copy held here must stay usable after SetBrush has replaced it on the surface. Equal
    // texture images before and after show that the change did not alter the pattern.
    const auto dots = surface.DotBrush();
    ASSERT_TRUE(dots.has_value());
    surface.SetBrush(dots);
    surface.SetBrush(QBrush(Qt::red));
    EXPECT_EQ(surface.DotBrush()->textureImage(), dots->textureImage());
    // Text colour black and back colour white give a chessboard: (0, 0) and (1, 1) white, the
    // other two black.
    surface.FillRect(0, 0, 2, 2, NoColor, dots);
    EXPECT_EQ(At(surface, 0, 0), 0xFFFFFF);
    EXPECT_EQ(At(surface, 1, 0), 0);
    EXPECT_EQ(At(surface, 0, 1), 0);
    EXPECT_EQ(At(surface, 1, 1), 0xFFFFFF);
}

TEST_F(SurfaceTest, DotBrushPaintsInTheColoursTheSurfaceHasAtEachFill) {
    // Fetched just to make sure that a brush exists; the loop asks for it again once both colours
    // are set, because the colours in force at the fill decide what is painted.
    const auto dots = surface.DotBrush();
    ASSERT_TRUE(dots.has_value());
    const struct {
        int32_t text, back;
    } cases[] = {{0, 0xFFFFFF}, {kRed, kBlue}, {kMagenta, 0x808080}};
    for (const auto& c : cases) {
        surface.SetForeColor(c.text);
        surface.SetBackColor(c.back);
        surface.FillRect(0, 0, 2, 2, NoColor, surface.DotBrush());
        // Row 0 is 0xAA: its first pixel is a 1 bit; row 1 is 0x55.
        EXPECT_EQ(At(surface, 0, 0), c.back) << c.text;
        // 1 bits take the back colour and 0 bits the text colour, so the diagonal from (0, 0)
        // shows the back colour and its neighbours the text colour.
        EXPECT_EQ(At(surface, 1, 0), c.text) << c.text;
        EXPECT_EQ(At(surface, 0, 1), c.text) << c.text;
        EXPECT_EQ(At(surface, 1, 1), c.back) << c.text;
    }
}

TEST(SurfaceColours, TranslateColorReadsSystemColoursFromTheDesktopPalette) {
    Cls_ColorPicker surface;
    // The group matters as much as the role: 0x80000008 and 0x80000011 both read Text, one active
    // and one disabled, and 0x8000000D and 0x8000001C both read Highlight, one active and one
    // inactive. The numbers are unsigned because they exceed the largest int32_t, and the cast in
    // the loop makes them negative.
    const struct {
        uint32_t system;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {0x80000005u, QPalette::Active, QPalette::Base},         // window background
        {0x80000008u, QPalette::Active, QPalette::Text},         // window text
        {0x8000000Du, QPalette::Active, QPalette::Highlight},    // highlight
        {0x8000000Fu, QPalette::Active, QPalette::Button},       // button face
        {0x80000010u, QPalette::Active, QPalette::Dark},         // button shadow
        {0x80000011u, QPalette::Disabled, QPalette::Text},       // grey text
        {0x80000014u, QPalette::Active, QPalette::Light},        // button highlight
        {0x80000015u, QPalette::Active, QPalette::Shadow},       // 3-D dark shadow
        {0x80000018u, QPalette::Active, QPalette::ToolTipBase},  // tooltip background
        {0x8000001Cu, QPalette::Inactive, QPalette::Highlight},  // inactive caption gradient
    };
    for (const auto& c : cases) {
        // Starts again from the application's palette for each case and changes just one entry, so
        // a lookup in the wrong group or role does not meet the marker colour. Red 0x12, green
        // 0x34, blue 0x56 read back as 0x563412.
        QPalette palette = QApplication::palette();
        palette.setColor(c.group, c.role, QColor(0x12, 0x34, 0x56));
        const PaletteScope scope(palette);
        EXPECT_EQ(surface.TranslateColor(int32_t(c.system)), 0x563412) << std::hex << c.system;
    }
}

TEST(SurfaceColours, TranslateColorKeepsPlainColoursAndRefusesUnknownSystemOnes) {
    Cls_ColorPicker surface;
    // NoColor comes through unchanged and so stays distinct from black. A plain colour loses its
    // top byte: 0x01123456 becomes 0x123456.
    const struct {
        int32_t in, out;
    } cases[] = {
        {NoColor, NoColor},
        {static_cast<int32_t>(0x800000FFu), 0},  // unknown: black
        {0x01123456, 0x123456},
        {0x00ABCDEF, 0xABCDEF},
    };
    for (const auto& c : cases) EXPECT_EQ(surface.TranslateColor(c.in), c.out) << std::hex << c.in;
}

TEST(SurfaceColours, ChannelsAreTheBytesTimes256AsSigned16BitNumbers) {
    // From 0x80 upwards the product passes 32767 and wraps: 0x7F gives 32512, 0x80 gives 32768 and
    // so -32768, 0xFF gives 65280 and so -256. For -1 the low byte is 0xFF, but -1 divided by 256
    // is 0, which leaves green and blue at 0.
    const struct {
        int32_t colour, red, green, blue;
    } cases[] = {
        {0x000000, 0, 0, 0},
        {0x7F7F7F, 32512, 32512, 32512},
        {0x808080, -32768, -32768, -32768},
        {0xFFFFFF, -256, -256, -256},
        {0x80FF7F, 32512, -256, -32768},
        // The higher bytes come from a division that drops its remainder, not from the bytes.
        {-1, -256, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceTestPeer::Red(c.colour), c.red) << std::hex << c.colour;
        EXPECT_EQ(SurfaceTestPeer::Green(c.colour), c.green) << std::hex << c.colour;
        EXPECT_EQ(SurfaceTestPeer::Blue(c.colour), c.blue) << std::hex << c.colour;
    }
}

TEST(SurfaceColours, AlphaBlendMixesTheLowBytesAndKeepsTheFirstHighByte) {
    // The weight belongs to the first colour and the rest, 1 - weight, to the second, with no
    // limit to 0..1. At weight 2 green is 20 * 2 - 10 = 30, or 0x1E. A byte whose mix does not fit
    // keeps the first colour's value and adds one report; a weight that is not a number does this
    // for all three.
    const struct {
        int32_t first, second;
        double weight;
        int32_t expected;
        int reports;  // bytes whose mix does not fit
    } cases[] = {
        {0x7F123456, 0x00ABCDEF, 1.0, 0x7F123456, 0},
        {0x7F123456, 0x00ABCDEF, 0.0, 0x7FABCDEF, 0},
        // 2.5, 1.5 and 127.5 go to the even neighbour.
        {0x00FF0305, 0x01000000, 0.5, 0x00800202, 0},
        // Red's 400 does not fit and stays 200; green is 40 - 10.
        {0x000014C8, 0x00000A00, 2.0, 0x00001EC8, 1},
        {0x01123456, 0x00ABCDEF, std::nan(""), 0x01123456, 3},
    };
    for (const auto& c : cases) {
        // The incident list belongs to the whole program, so it is emptied per case for the count
        // to be that case's own.
        Program.ListeIncidents[0].clear();
        EXPECT_EQ(SurfaceTestPeer::AlphaBlend(c.first, c.second, c.weight), c.expected)
            << std::hex << c.first << ' ' << c.weight;
        ASSERT_EQ(Program.ListeIncidents[0].size(), c.reports) << c.weight;
        for (const QString& report : Program.ListeIncidents[0]) {
            // The blank after the 6 keeps a longer number such as 61 from matching.
            EXPECT_TRUE(report.contains(QStringLiteral("Err: 6 ")) &&
                        report.contains(QStringLiteral("Cls_ColorPicker:PvAlphaBlend")))
                << report.toStdString();
        }
    }
}

// A record of the system's version that nothing has filled yet, and the program's own back at
// the end.
class SurfaceVersion : public ::testing::Test {
protected:
    // The version record is shared by the whole program. The test works on a default one, and
    // TearDown puts the saved one back even when an assertion in the body has failed.
    void SetUp() override {
        saved_ = Program.OsVersionInfo;
        Program.OsVersionInfo = OsVersionInfoRecord();
    }
    void TearDown() override { Program.OsVersionInfo = saved_; }

private:
    OsVersionInfoRecord saved_;
};

TEST_F(SurfaceVersion, IsReadOncePerSurface) {
    Cls_ColorPicker first;
    // The version is major * 100 + minor, so 1000 is 10.0 and 501 is 5.1. The first surface keeps
    // its 1000 although the record changes afterwards; the second reads the record as it then
    // stands, because it is no longer empty and is not filled again.
    EXPECT_EQ(first.OsVersion(), 1000);
    EXPECT_EQ(Program.OsVersionInfo.PlatformId, 2) << "the empty record is filled on the way";
    Program.OsVersionInfo.MajorVersion = 5;
    Program.OsVersionInfo.MinorVersion = 1;
    EXPECT_EQ(first.OsVersion(), 1000);
    Cls_ColorPicker second;
    EXPECT_EQ(second.OsVersion(), 501);
}

TEST_F(SurfaceVersion, AnOverflowIsReportedAndTheVersionReadAgainNextTime) {
    // A platform set by hand makes the record count as filled, so the large number is not
    // overwritten. 30000000 * 100 is 3000000000, above the int32_t limit of 2147483647.
    Program.OsVersionInfo.PlatformId = 2;
    Program.OsVersionInfo.MajorVersion = 30000000;
    Program.ListeIncidents[0].clear();
    Cls_ColorPicker surface;
    EXPECT_EQ(surface.OsVersion(), 0);
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].contains(QStringLiteral("Cls_ColorPicker:OsVersion")))
        << Program.ListeIncidents[0][0].toStdString();
    Program.OsVersionInfo.MajorVersion = 5;
    Program.OsVersionInfo.MinorVersion = 1;
    // The 0 returned on overflow was not kept as this surface's version; otherwise it would come
    // back here instead of 501.
    EXPECT_EQ(surface.OsVersion(), 501);
}

TEST(SurfaceFonts, NinePointsAreTwelvePixelsAndReadBackAsNinePoints) {
    Cls_ColorPicker surface;
    surface.Init(8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    // At 96 pixels to the inch and 72 points to the inch, 9 points are 9 * 96 / 72 = 12 pixels,
    // and 12 * 72 / 96 leads back to 9.
    font.setPointSizeF(9);
    font.setBold(true);
    surface.SetFont(font);
    EXPECT_EQ(surface.hdc()->font().pixelSize(), 12);
    ASSERT_TRUE(surface.Font().has_value());
    EXPECT_DOUBLE_EQ(surface.Font()->pointSizeF(), 9.0);
    EXPECT_TRUE(surface.Font()->bold());
    // Only a lower bound, because the exact line height depends on the font that is installed.
    EXPECT_GE(surface.FontHeight(), 12);
}

TEST(SurfaceLife, MembersNeedingASurfaceDoNothingBeforeInit) {
    Cls_ColorPicker surface;
    // The drawing calls run without effect and do not create a surface, and the calls that return
    // something give an empty value or 0. The At helper cannot be used here, as it dereferences
    // Image().
    surface.FillRect(0, 0, -1, -1, kRed);
    surface.DrawLine(0, 0, 3, 3, kRed);
    surface.SetDIBits(0, 0, 1, 1, PixelRows({{kRed}}));
    EXPECT_FALSE(surface.IsCreated());
    EXPECT_FALSE(surface.Image().has_value());
    EXPECT_FALSE(surface.ExtractIcon(kMagenta).has_value());
    EXPECT_FALSE(surface.Font().has_value());
    EXPECT_EQ(surface.FontHeight(), 0);
}

TEST(SurfaceLife, InitAgainReplacesTheSurfaceAndDestroyTwiceIsHarmless) {
    Cls_ColorPicker surface;
    surface.Init(4, 4);
    surface.Cls(kRed);
    // No Destroy comes between the two Init calls: the second one replaces the 4 by 4 surface by
    // itself.
    surface.Init(6, 3);
    EXPECT_TRUE(surface.IsMemoryDC());
    EXPECT_EQ(surface.Image()->Handle.size(), QSize(6, 3));
    surface.Destroy();
    surface.Destroy();
    EXPECT_FALSE(surface.IsCreated());
}

TEST(SurfaceLife, AttachedSurfaceDrawsOnTheBorrowedImageAndLetsGoOnDestroy) {
    QImage borrowed(10, 10, QImage::Format_RGB32);
    borrowed.fill(Qt::white);
    {
        Cls_ColorPicker surface;
        // Passing an image makes the surface draw straight on it instead of on one of its own,
        // which IsMemoryDC tells apart. The image is declared outside the block and so outlives
        // the surface that borrows it.
        surface.Init(10, 10, nullptr, &borrowed);
        EXPECT_TRUE(surface.IsCreated());
        EXPECT_FALSE(surface.IsMemoryDC());
        surface.FillRect(0, 0, 5, 5, kRed);
        surface.Destroy();
        EXPECT_FALSE(surface.IsCreated());
        surface.FillRect(0, 0, -1, -1, kBlue);  // reaches nothing once let go
        // The owner may paint on its image again.
        QPainter owner(&borrowed);
        // Qt lets one painter at a time work on an image, so the owner's painter is active only if
        // Destroy has ended the surface's own.
        EXPECT_TRUE(owner.isActive());
    }
    EXPECT_EQ(At(borrowed, 4, 4), kRed);
    EXPECT_EQ(At(borrowed, 5, 5), 0xFFFFFF);
}

TEST(SurfaceLife, ParentLendsItsColoursAndFont) {
    // The parent's pixels are never filled or read; Init takes over just the painter's state:
    // background, background mode, pen and font.
    QImage parentImage(4, 4, QImage::Format_RGB32);
    QPainter parent(&parentImage);
    parent.setBackground(QColor(1, 2, 3));
    parent.setBackgroundMode(Qt::TransparentMode);
    parent.setPen(QColor(4, 5, 6));
    QFont font = parent.font();
    font.setPixelSize(17);
    parent.setFont(font);
    Cls_ColorPicker surface;
    surface.Init(4, 4, &parent);
    EXPECT_EQ(surface.BackColor(), 0x030201);
    EXPECT_EQ(surface.ForeColor(), 0x060504);
    EXPECT_EQ(surface.BackStyle(), TRANSPARENT);
    EXPECT_EQ(surface.hdc()->font().pixelSize(), 17);
}

// Pictures in and out.

TEST_F(SurfaceTest, SetDIBitsPutsTheFirstRowAtTheBottom) {
    // Width 3: 9 bytes a row, padded to 12.
    const QByteArray bits = PixelRows({{kRed, kRed, kBlue}, {0x00FF00, 0, 0x123456}});
    ASSERT_EQ(bits.size(), 24);
    // The picture's top row lands on row 5 although it is stored last. The final two checks, right
    // of the block and below it, show that the padding bytes are not painted.
    surface.SetDIBits(4, 5, 3, 2, bits);
    EXPECT_EQ(At(surface, 4, 5), kRed);
    EXPECT_EQ(At(surface, 6, 5), kBlue);
    EXPECT_EQ(At(surface, 4, 6), 0x00FF00);
    EXPECT_EQ(At(surface, 6, 6), 0x123456);
    EXPECT_EQ(At(surface, 7, 5), 0xFFFFFF);
    EXPECT_EQ(At(surface, 4, 7), 0xFFFFFF);
}

TEST_F(SurfaceTest, SetDIBitsRefusesShortPixelRows) {
    QByteArray bits = PixelRows({{kRed, kRed, kRed}, {kRed, kRed, kRed}});
    // Two rows of 12 bytes are needed and 23 are left. The missing byte is mere padding of the
    // last stored row, with no pixel in it, yet the length test refuses the whole picture and
    // reports it once.
    bits.chop(1);
    Program.ListeIncidents[0].clear();
    surface.SetDIBits(0, 0, 3, 2, bits);
    EXPECT_EQ(At(surface, 0, 0), 0xFFFFFF);
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].contains(QStringLiteral("Cls_ColorPicker:SetDIBits")))
        << Program.ListeIncidents[0][0].toStdString();
}

TEST_F(SurfaceTest, ImageCopiesAreIndependent) {
    surface.Cls(kRed);
    // Taken while the surface is red and compared after it has turned blue, so a picture sharing
    // pixels with the surface would fail. Releasing it must then leave both the second picture and
    // the surface intact.
    std::optional<Picture> first = surface.Image();
    surface.Cls(kBlue);
    const std::optional<Picture> second = surface.Image();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Type, PictureType::Bitmap);
    EXPECT_EQ(At(first->Handle, 0, 0), kRed);
    EXPECT_EQ(At(second->Handle, 0, 0), kBlue);
    first.reset();
    EXPECT_EQ(At(second->Handle, 15, 11), kBlue);
    EXPECT_EQ(At(surface, 15, 11), kBlue);
}

TEST_F(SurfaceTest, ExtractIconMakesTheMaskColourTransparent) {
    surface.Cls(kMagenta);
    // Covers columns and rows 4 to 7, so (5, 5) is an opaque pixel while the corners keep the mask
    // colour.
    surface.FillRect(4, 4, 8, 8, kRed);
    const std::optional<Picture> icon = surface.ExtractIcon(kMagenta);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->Type, PictureType::Icon);
    EXPECT_EQ(icon->Handle.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(icon->Handle.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon->Handle.pixel(15, 11)), 0);
    EXPECT_EQ(icon->Handle.pixel(5, 5), qRgba(255, 0, 0, 255));

    surface.Cls(kMagenta);
    const QImage clear = surface.ExtractIcon(kMagenta)->Handle;
    // The whole pixel must be 0, not just its alpha: the masked colour is cleared as well.
    EXPECT_EQ(clear.convertToFormat(QImage::Format_ARGB32).pixel(7, 7), 0u);
}

TEST(SurfacePictures, HimetricToPixels) {
    // The unit is a hundredth of a millimetre, so 2540 are one inch, or 96 pixels. A picture
    // reports its width in that unit, and rounding the way back recovers its 17 pixels.
    EXPECT_DOUBLE_EQ(Cls_ColorPicker::PvHM2Pix(2540), 96.0);
    const Picture picture{PictureType::Bitmap, QImage(17, 5, QImage::Format_RGB32)};
    EXPECT_EQ(std::lround(Cls_ColorPicker::PvHM2Pix(picture.Width())), 17);
}

TEST(SurfacePictures, PaintingAnIconOnNoSurfaceMakesOneOfItsSize) {
    Cls_ColorPicker maker;
    maker.Init(5, 4);
    maker.Cls(kMagenta);
    maker.FillRect(1, 1, 3, 3, kRed);
    const Picture icon = *maker.ExtractIcon(kMagenta);

    Cls_ColorPicker surface;
    // Init was never called on this surface: painting the icon creates one of 5 by 4. Later the
    // blue shows through at (0, 0), where the icon is transparent, and the red block covers (2,
    // 2).
    surface.PaintPicture(icon);
    ASSERT_TRUE(surface.IsCreated());
    EXPECT_EQ(surface.Width(), 5);
    EXPECT_EQ(surface.Height(), 4);
    surface.Cls(kBlue);
    surface.PaintPicture(icon);
    EXPECT_EQ(At(surface, 0, 0), kBlue);  // transparent
    EXPECT_EQ(At(surface, 2, 2), kRed);
}

TEST_F(SurfaceTest, PaintPictureCopiesBitmapBlocksAndEmptyPicturesDrawNothing) {
    Cls_ColorPicker source;
    source.Init(4, 4);
    source.Cls(kMagenta);
    source.FillRect(2, 2, 4, 4, kRed);
    const Picture bitmap = *source.Image();

    // Copies a 2 by 2 block from (2, 2) of the source to (0, 0), so the red corner arrives without
    // the magenta around it.
    surface.PaintPicture(bitmap, 0, 0, 2, 2, 2, 2);
    EXPECT_EQ(At(surface, 1, 1), kRed);
    EXPECT_EQ(At(surface, 2, 2), 0xFFFFFF);

    // A width and height of 0 mean the whole picture, so its pixel (3, 3) lands on (11, 3). The
    // last argument names a colour that is not copied.
    surface.PaintPicture(bitmap, 8, 0, 0, 0, 0, 0, SRCCOPY, kMagenta);
    EXPECT_EQ(At(surface, 8, 0), 0xFFFFFF);  // left out
    EXPECT_EQ(At(surface, 11, 3), kRed);

    // Back to white first, so that any mark from the empty picture or the metafile would show.
    surface.Cls(0xFFFFFF);
    surface.PaintPicture(Picture{});
    QImage metafile(4, 4, QImage::Format_RGB32);
    metafile.fill(Qt::red);
    surface.PaintPicture(Picture{PictureType::Metafile, metafile});
    EXPECT_EQ(At(surface, 0, 0), 0xFFFFFF);
    EXPECT_EQ(At(surface, 3, 3), 0xFFFFFF);
}

TEST_F(SurfaceTest, RasterOperationsCombineWithTheSurface) {
    surface.Cls(0x0F0F0F);
    const Picture grey = *Cls_ColorPicker::BitmapToPicture([] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Red 0xF0 and green 0x33 read as 0x0033F0. With 0x0F in each surface channel, SRCPAINT is
        // an or, giving 0x0F3FFF; SRCAND leaves 0x000300; SRCINVERT is an exclusive or; NOTSRCCOPY
        // inverts the source and ignores the surface.
        image.fill(QColor(0xF0, 0x33, 0x00));
        return image;
    }());
    const struct {
        int32_t rop, expected;
    } cases[] = {
        {SRCCOPY, 0x0033F0},   {SRCPAINT, 0x0F3FFF},   {SRCAND, 0x000300},
        {SRCINVERT, 0x0F3CFF}, {NOTSRCCOPY, 0xFFCC0F},
    };
    // Moves one column per operation, so each combines with an untouched surface pixel.
    int x = 0;
    for (const auto& c : cases) {
        surface.PaintPicture(grey, x, 0, 1, 1, 0, 0, c.rop);
        EXPECT_EQ(At(surface, x, 0), c.expected) << std::hex << c.rop;
        ++x;
    }
}

}  // namespace
