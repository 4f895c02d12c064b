// The daily log file: the in-memory log list appended to the day's file of the technical log
// folder, as Windows-1252 text with CR LF line ends.
#pragma once

#include <QStringList>

namespace Lib_Public {

// Appends every line of the list to TechLogFolder + yyyymmdd + ".Log" and clears the list.
void TraceLogForce(QStringList& list);

}  // namespace Lib_Public
