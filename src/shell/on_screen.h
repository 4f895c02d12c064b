// Restored windows kept where the user can reach them: a place or a size read from the positions
// file may be damaged (a hand edit, a screen taken away since), and a window whose buttons lie
// below the screen, or a window a pixel wide, cannot be used. What is put right is logged.
#pragma once

#include <QSize>
#include <functional>

class QRect;
class QScreen;
class QWidget;

namespace ShellWindows {

// A stored length in twips as pixels, kept within what a window's coordinates can hold.
int StoredPixels(double twips);

// The screen a frame belongs to: the one that holds the most of it, the primary screen when it
// lies on none; null without any screen.
QScreen* ScreenOf(const QRect& frame);

// Puts the window whole on its screen's available area, as near to where it was as it can
// stand: moved, and a window that can be sized made no larger than the area (one that cannot
// keeps its top-left corner on it). True when anything changed.
bool KeepWholeOnScreen(QWidget* window);
// Runs action when the window is first shown: at its show event, or once that event is over.
void OnFirstShow(QWidget* window, std::function<void(QWidget*)> action, bool afterTheEvent);
// KeepWholeOnScreen once more when the window is first shown, when its size and frame are final (a
// picture window takes the picture's size after its place was restored).
void KeepWholeOnFirstShow(QWidget* window);

// The size a window takes from a stored size, in pixels: a length that is not above zero takes
// the window's default for it, and neither is below the window's design size (nor its own
// minimum).
QSize StoredSize(const QWidget* window, const QSize& stored, const QSize& byDefault,
                 const QSize& design);

}  // namespace ShellWindows
