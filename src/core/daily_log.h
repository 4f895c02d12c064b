// The daily log file: the in-memory log list appended to the day's file of the technical log
// folder (TechLogFolder + yyyymmdd + ".Log", Windows-1252 text with CR LF line ends), with a
// header block describing the machine and the program, the purge of old day files, and the size
// past which the day's file takes no more lines of outside input. The viewer that opens a chosen
// log file is the shell's (shell/log_viewer.h).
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
//
// A line that cannot reach the file reaches stderr instead, once: when a call finds no log folder
// or cannot write the file, a note saying why and where goes to stderr with the lines waiting
// (at most MaxStderrBacklog of them, the newest), and from then on every line is written to
// stderr as it is logged, until a write of the file succeeds again.
//
// The lines that held runs keep (log_writer.h) join the log list first: the program's end paths
// and the log viewer write the log whole.
void TraceLogForce(QStringList& list);
// The same write, the held runs left as they are: the log writer's own writes of its list.
void WriteDailyLog(QStringList& list);

inline constexpr qsizetype MaxStderrBacklog = 1000;

// The size of the day's file past which lines of outside input no longer reach it (log_writer.h:
// TraceLogOutside), while the program's own lines always do. A station's programs send a few
// datagrams a second, each logged whole with its reply in under 200 bytes: at ten a second for
// the whole day, more than any station's suite sends, the file comes to some 170 MB, and the
// program's own lines of a busy day (publications with their transfers, errors) to a few MB more.
// Only a flood that lasts for hours takes a day's file past this.
inline constexpr qint64 OutsideInputDayBytes = 256LL * 1024 * 1024;

// Today's file has reached the bound for outside input, as its last write left it.
bool DayFileFull();
// The bound in force: OutsideInputDayBytes, or a test's.
qint64 DayFileBound();
// Test hook: another bound; returns the one replaced.
qint64 SetDayFileBound(qint64 bytes);

// Where the log goes while TechLogFolder is still empty (until the options dialog has loaded):
// the folder the options dialog will take, which the layer that reads its settings works out.
// A start that ends before (a stop or a cancel while a question of the site check is open)
// thereby leaves its lines in the day's file too. The folder is created when a write needs it.
// nullptr: none, the lines go to stderr. Returns the one replaced.
using StartLogFolder = QString (*)();
StartLogFolder SetStartLogFolder(StartLogFolder folder);

// One log line on stderr (the log writer's way out while LogState.LogOnStderr is set).
void LogLineToStderr(const QString& line);

}  // namespace Lib_Public
