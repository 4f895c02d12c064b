// The skins the program offers and the colours that go with each: the skin and colour-scheme
// names, the layout flag, the face and panel colours, the header colours of framed panels, and the
// colours the control rules of the look use. Colours are kept as the controls of the suite take
// them (0x00BBGGRR, or a system colour), so the table reads like the suite's own.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace Lib_Look {

// A colour value 0x00BBGGRR, or one of the system colours below (high bit set).
using OleColour = uint32_t;

namespace SystemColour {
inline constexpr OleColour ButtonFace = 0x8000000F;
inline constexpr OleColour WindowBackground = 0x80000005;
inline constexpr OleColour ButtonShadow = 0x80000010;
}  // namespace SystemColour

// The header of a framed panel: a gradient from its top corners to its bottom corners, and the
// panel's border.
struct HeaderSet {
    OleColour top;     // HeaderColorTopLeft and HeaderColorTopRight
    OleColour bottom;  // HeaderColorBottomLeft and HeaderColorBottomRight
    OleColour border;  // BorderColor
};

struct Skin {
    const char* skinName;  // appended to the skins folder; empty for "no skin"
    const char* iniName;   // the colour scheme of the skin
    int32_t variant;       // LookVariant
    OleColour face;        // background of most controls
    OleColour panel;       // background of framed panels
    HeaderSet header;
    // Text, list and combo boxes take the input colour, framed panels the face colour.
    bool colouredInputs;
    // Tab controls get the painted strip and per-tab colours.
    bool paintedTabs;
};

inline constexpr int32_t kNoSkin = 20;
inline constexpr int32_t kDefaultSkin = 15;
extern const std::array<Skin, 21> kSkins;

// Pale yellow: tree views in every skin, input controls in the skins with coloured inputs.
inline constexpr OleColour kInputColour = 0xB2EFFF;
// The painted tab strip: inactive tabs run from kTabStart to the face colour, the current tab
// from kTabActiveStart to kTabActiveEnd.
inline constexpr OleColour kTabStart = 0xE1E1E1;
inline constexpr OleColour kTabActiveStart = 0xF5DDC3;
inline constexpr OleColour kTabActiveEnd = 0xF2BE77;
inline constexpr OleColour kBlack = 0x000000;

// The colour a value stands for: system colours are read from the application's palette (button
// face: Button, window background: Base, button shadow: Dark).
QColor ColourOf(OleColour colour);
// The same colour in a style sheet; system colours stay palette references.
QString SheetColour(OleColour colour);

}  // namespace Lib_Look
