// The look of the windows: one of 20 skins (or none) chosen in the registry, turned into Qt style
// sheets; each window applies the colours of its controls' types when it loads.
#pragma once

#include <cstdint>

class QWidget;

namespace Lib_Look {

// Takes the skin (style -1: the one of the registry, "15" written there when blank; any other
// value: that skin, the registry untouched) and paints its face colour on the main window.
void InitGeneralLook(QWidget* mainWindow, int32_t style = -1);
// When the dressing of a window's controls reaches the screen.
enum class Dressing {
    Now,
    // When the window is about to be shown for the first time (ApplyDressing, called from its
    // setVisible): the rules of a window loaded hidden, that may never be shown, are worked out
    // from its controls as they are then, its controls polished at that show only. What the look
    // sets in the controls themselves (the page a strip opens on) is set at the pass.
    AtFirstShow,
};

// Sets the colours, fonts and borders of the window's controls by their type and the skin.
void LookFenetre(QWidget* window, Dressing when = Dressing::Now);
// Applies the dressing that waits for the window's first show, if any.
void ApplyDressing(QWidget* window);

// The display scale of a screen with that many pixels per logical inch.
float DisplayScaleFor(int32_t pixelsPerInch);

}  // namespace Lib_Look
