// The small window helpers every window calls: keeping a window above all others (and stepping
// such windows back while the program shows a dialog box of its own) and the busy mouse pointer.
// They live here rather than with the other small helpers because they handle real windows.
#pragma once

#include <QString>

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

}  // namespace ShellWindows
