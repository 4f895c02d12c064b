// The colour value's bytes and the web-safe table.
#include "colourpicker/colour_state.h"

#include <gtest/gtest.h>

namespace {

using namespace ColourPicker;

// Red sits in the lowest byte and blue in the third, so the bytes read 40, 80, FF from the bottom
// up.
TEST(ColourState, ColorValueBytesAreRedFirst) {
    const ColorBytes bytes = ToBytes(0x00FF8040);
    EXPECT_EQ(bytes.Red, 0x40);
    EXPECT_EQ(bytes.Green, 0x80);
    EXPECT_EQ(bytes.Blue, 0xFF);
    EXPECT_EQ(bytes.High, 0);
    EXPECT_EQ(FromBytes(bytes), 0x00FF8040);
}

TEST(ColourState, WebSafeTableRoundsToTheSixLevels) {
    const WebSafeTableType table = MakeWebSafeTable();
    // Besides the midpoints between multiples of 51, both ends are checked: 0 and 255 map to
    // themselves.
    const std::pair<int, int> cases[] = {{0, 0},     {25, 0},    {26, 51},   {127, 102},
                                         {128, 153}, {229, 204}, {230, 255}, {255, 255}};
    for (const auto& [in, out] : cases) EXPECT_EQ(table[size_t(in)], out) << in;
}

}  // namespace
