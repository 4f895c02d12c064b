// The skin table of skin_table.h and the translation of the suite's colour values into Qt colours.
#include "shell/skin_table.h"

#include <QApplication>
#include <QPalette>

namespace Lib_Look {

namespace {

// Rows using this follow the application's palette instead of a fixed colour.
constexpr OleColour kFace = SystemColour::ButtonFace;

// Values are in the order top, bottom, border, each with blue in the high byte: 0xD9CEC5 is red
// 197, green 206, blue 217.
constexpr HeaderSet kSetA{0xD9CEC5, 0xBBAA9A, 0xBBAA9A};
constexpr HeaderSet kSetB{0xFFF7F2, 0xEAD2BE, 0x505050};
// Set B as the Royale skin has it: the border takes the header's bottom colour.
constexpr HeaderSet kSetBRoyale{0xFFF7F2, 0xEAD2BE, 0xEAD2BE};
// The set of most skins, and of the row without a skin.
constexpr HeaderSet kSetC{0xFEFCFC, 0x505050, 0x505050};

}  // namespace

// clang-format off
const std::array<Skin, 21> kSkins{{
    /*  0 */ {"\\Vista.cjstyles",       "NormalBlack.ini",       0, kFace,    0xF0F0F0, kSetC,       false, false},
    /*  1 */ {"\\Vista.cjstyles",       "NormalBlack2.ini",      0, kFace,    0xF0F0F0, kSetC,       false, false},
    /*  2 */ {"\\Vista.cjstyles",       "NormalBlue.ini",        0, kFace,    0xF0F0F0, kSetC,       false, false},
    /*  3 */ {"\\Vista.cjstyles",       "NormalSilver.ini",      0, kFace,    0xF0F0F0, kSetC,       false, false},
    /*  4 */ {"\\WinXP.Royale.cjstyles", "NormalRoyale.ini",     1, 0xF0F0F0, 0xF0F0F0, kSetBRoyale, false, false},
    /*  5 */ {"\\WinXP.Luna.cjstyles",  "NormalBlue.ini",        1, 0xD8E9EC, 0xD8E9EC, kSetC,       false, false},
    /*  6 */ {"\\WinXP.Luna.cjstyles",  "NormalHomeStead.ini",   1, 0xD8E9EC, 0xD8E9EC, kSetC,       false, false},
    /*  7 */ {"\\WinXP.Luna.cjstyles",  "NormalMetallic.ini",    1, 0xE3DFE0, 0xE3DFE0, kSetC,       false, false},
    /*  8 */ {"\\Codejock.cjstyles",    "NormalBlue.ini",        1, 0xE4EBEB, 0xE4EBEB, kSetC,       false, false},
    /*  9 */ {"\\Codejock.cjstyles",    "NormalBlack.ini",       1, 0xE8E8E8, 0xE8E8E8, kSetC,       false, false},
    /* 10 */ {"\\Office2007.cjstyles",  "NormalVistaBlue.ini",   1, 0xFFDBBF, 0xFFDBBF, kSetB,       false, false},
    /* 11 */ {"\\Office2007.cjstyles",  "LightBlue.ini",         1, 0xFFEFE3, 0xFFEFE3, kSetB,       false, false},
    /* 12 */ {"\\Office2007.cjstyles",  "NormalAqua.ini",        1, 0xEDEDED, 0xEDEDED, kSetC,       false, false},
    /* 13 */ {"\\Office2007.cjstyles",  "NormalVistaSilver.ini", 1, 0xF4EEEE, 0xF4EEEE, kSetC,       false, false},
    /* 14 */ {"\\Office2007.cjstyles",  "NormalBlack.ini",       1, 0xEBEBEB, 0xEBEBEB, kSetC,       false, false},
    /* 15 */ {"\\iTunes",               "Normalitunes.ini",      0, 0xB6B6B6, 0xB6B6B6, kSetC,       true,  true},
    /* 16 */ {"\\Le5",                  "NormalBlue.ini",        1, 0xD8E9EC, 0xD8E9EC, kSetC,       false, false},
    /* 17 */ {"\\Thallos.cjstyles",     "NormalThallos.ini",     1, 0xF5F2EE, 0xF5F2EE, kSetA,       true,  false},
    /* 18 */ {"\\Tiger.cjstyles",       "NormalAppleB.ini",      0, 0xF0F0F0, 0xF0F0F0, kSetC,       false, false},
    /* 19 */ {"\\Tiger.cjstyles",       "NormalAppleG.ini",      0, 0xF0F0F0, 0xF0F0F0, kSetC,       false, false},
    /* 20 */ {"",                       "",                      1, kFace,    kFace,    kSetC,       false, false},
}};
// clang-format on

namespace {

// The palette role that stands for a system colour, or NoRole for a plain colour.
QPalette::ColorRole RoleOf(OleColour colour) {
    // Compares the whole value, so a system colour without a case here would be read as a plain
    // one. A new one needs its case here, its role in ColourOf() and, to stay a palette reference,
    // a case in SheetColour().
    switch (colour) {
        case SystemColour::ButtonFace: return QPalette::Button;
        case SystemColour::WindowBackground: return QPalette::Base;
        case SystemColour::ButtonShadow: return QPalette::Dark;
        default: return QPalette::NoRole;
    }
}

}  // namespace

// The palette is read at each call, so a colour obtained earlier does not follow a later palette
// change; call again for the current one.
QColor ColourOf(OleColour colour) {
    const QPalette::ColorRole role = RoleOf(colour);
    if (role != QPalette::NoRole) return QApplication::palette().color(role);
    // Red sits in the low byte, the reverse of the usual RRGGBB: 0xFFDBBF gives red 191, green
    // 219, blue 255. The top byte is dropped and the colour is opaque.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Unlike ColourOf(), this leaves system colours for Qt to look up in the palette when it applies
// the sheet, so the text need not be rebuilt for another palette.
QString SheetColour(OleColour colour) {
    switch (RoleOf(colour)) {
        case QPalette::Button: return QStringLiteral("palette(button)");
        case QPalette::Base: return QStringLiteral("palette(base)");
        case QPalette::Dark: return QStringLiteral("palette(dark)");
        // Plain colours come here, and so would a role known to RoleOf() but not listed above: it
        // would be written as the fixed colour the palette holds at that moment.
        default: break;
    }
    const QColor c = ColourOf(colour);
    // Written in decimal: kInputColour, 0xB2EFFF, becomes rgb(255, 239, 178).
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace Lib_Look
