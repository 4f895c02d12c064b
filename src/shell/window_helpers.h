// The small window helpers every window calls: keeping a window above all others (and stepping
// such windows back while the program shows a dialog box of its own), the busy mouse pointer, and
// the words a list shows while it is empty. They live here rather than with the other small
// helpers because they handle real windows.
#pragma once

#include <QString>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace Lib_Public {

// onTop -1: above all windows (tag "1"); 0: back to the normal order (tag "0"); else nothing.
void AfficherAuDessus(QWidget* window, int onTop);
void SablierOn(QWidget* window);
void SablierOff(QWidget* window);
// before -1: step the program's top-most windows back before a dialog box; else raise them again.
void AfficherMessageBoxOuInputBox(int before);

}  // namespace Lib_Public

namespace ShellWindows {

// Whether there is a window; a missing one is reported under the caller's label with the error
// the suite has always given for an object that is not set.
bool HasWindow(const QWidget* window, const QString& label);

// Shows text in the middle of the view whenever it holds no rows, so that an empty list says
// why rather than look broken. Returns the label (object name "EmptyNotice"), owned by the view.
QLabel* ShowWhenEmpty(QAbstractItemView* view, const QString& text);

// Makes a caption placed before its field wholly visible: sized to its text, and the field's left
// edge moved past it when a larger font makes the caption run under the field (the field keeps
// its right edge); a field that would be left too narrow keeps a least width and the caption
// moves back instead. Done again whenever the caption's font changes.
void PlaceCaptionBefore(QLabel* caption, QWidget* field);

}  // namespace ShellWindows
