// Restored windows kept where the user can reach them: a place or a size read from the positions
// file may be damaged (a hand edit, a screen taken away since), and a window off every screen or
// a pixel wide cannot be moved back by the user. What is put right is logged.
#pragma once

#include <QSize>

class QRect;
class QWidget;

namespace ShellWindows {

// A stored length in twips as pixels, kept within what a window's coordinates can hold.
int StoredPixels(double twips);

// Whether some part of the rectangle lies on a screen.
bool OnSomeScreen(const QRect& frame);

// A window whose frame lies outside every screen is moved onto the primary screen, as near to
// where it was as it can stand. True when it was moved.
bool BringBackOnScreen(QWidget* window);

// The size the window takes from a stored size: no smaller than the window's minimum (its own, or
// the smallest in which its caption and a corner to size it by stay usable).
QSize NotBelowMinimum(const QWidget* window, const QSize& stored);

}  // namespace ShellWindows
