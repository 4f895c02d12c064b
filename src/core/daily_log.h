// The daily log file: the in-memory log list appended to the day's file of the technical log
// folder (TechLogFolder + yyyymmdd + ".Log", Windows-1252 text with CR LF line ends), with a
// header block describing the machine and the program, the purge of old day files, and the
// viewer that opens a chosen log file.
#pragma once

#include <QString>
#include <QStringList>

namespace Lib_Public {

// Lines kept in memory at most while the day's file cannot be written; the oldest go first.
inline constexpr qsizetype MaxKeptLogLines = 10000;

// Appends every line of the list to the day's file and removes them from the list; the first
// write of a run and of each new day starts with a header block, and the first of each day
// deletes the day files older than 45 days. When the file cannot be written, the lines stay in
// the list for the next call.
void TraceLogForce(QStringList& list);

// Flushes the log, lets the user choose a log file of folder (folder + prefix + today's
// "yyyymmdd" + ".Log" proposed) and opens it with the desktop's text viewer. Cancelling, or any
// failure, opens nothing and reports nothing.
void LectureLog(const QString& folder, const QString& prefix);

}  // namespace Lib_Public
