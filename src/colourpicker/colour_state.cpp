// The colour value's bytes and the web-safe table of colour_state.h.
#include "colourpicker/colour_state.h"

namespace ColourPicker {

ColorBytes ToBytes(int32_t color) {
    const auto value = uint32_t(color);
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

int32_t FromBytes(const ColorBytes& bytes) {
    return int32_t(uint32_t(bytes.Red) | uint32_t(bytes.Green) << 8 | uint32_t(bytes.Blue) << 16 |
                   uint32_t(bytes.High) << 24);
}

WebSafeTableType MakeWebSafeTable() {
    WebSafeTableType table{};
    // The integer division picks the nearest multiple of 51: 25 gives 50 / 51 = 0, 26 gives 51 /
    // 51 = 1 and so 51, and 255 gives 280 / 51 = 5 and so 255.
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t((i + 25) / 51 * 51);
    return table;
}

}  // namespace ColourPicker
