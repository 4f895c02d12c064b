// The log viewer: the user picks a day file of the technical log folder and the desktop's text
// viewer opens it, or the program's own log window where the desktop cannot. It is a window action
// (a file dialog between the program's top-most windows stepped back and raised again), so it lives
// with the shell rather than with the daily log.
#pragma once

#include <QString>

namespace Lib_Public {

// Flushes the log, lets the user choose a log file of folder (folder + prefix + today's
// "yyyymmdd" + ".Log" proposed) and opens it with the desktop's text viewer. Where the desktop
// fails (its failure is reported as any opening's), the file is shown in the log window, with the
// reason. Cancelling opens nothing and reports nothing.
void LectureLog(const QString& folder, const QString& prefix);

}  // namespace Lib_Public
