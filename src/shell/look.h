// The look of the windows: one of 20 skins (or none) chosen in the registry, turned into Qt style
// sheets; each window applies the colours of its controls' types when it loads.
#pragma once

#include <cstdint>

class QWidget;

namespace Lib_Look {

// When the main window takes the skin's face colour.
enum class Face {
    Now,
    // With the dressing of its controls (LookFenetre) that the caller makes next: Qt then works
    // out the style of every control of the window once instead of twice.
    WithControls,
};

// Takes the skin (style -1: the one of the registry, "15" written there when blank; any other
// value: that skin, the registry untouched) and applies it to the main window.
void InitGeneralLook(QWidget* mainWindow, int32_t style = -1, Face face = Face::Now);
// Sets the colours, fonts and borders of the window's controls by their type and the skin.
void LookFenetre(QWidget* window);

// The display scale of a screen with that many pixels per logical inch.
float DisplayScaleFor(int32_t pixelsPerInch);

}  // namespace Lib_Look
