// The log writer: every log line of the main program passes through Lib_Public::TraceLog, which
// stamps it (time of day, zone, pipe and stream columns, milliseconds since the previous line),
// keeps it in the in-memory log, copies incidents to the main window's incidents lists and has the
// log appended to the daily file. Beside it: the framed writer and the two entry-trace writers.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Public {

// The spacing of the log's writes to the day's file while lines come fast (see TraceLog).
inline constexpr int LogWriteIntervalMs = 20;
inline constexpr qsizetype LogWriteBatchLines = 500;

// zone, pipe, stream: the three number columns (-1 when there is nothing to say; pipe and stream
// -2 write "Debug:"). An incident goes to the main window's incidents list of the zone as well.
// flush false keeps the line in memory (the daily file's own warnings use it).
//
// Once the options dialog is loaded, a flushed line goes on to the day's file at once when the
// file was last written LogWriteIntervalMs ago or more; lines that come faster are written
// together, LogWriteIntervalMs after the last write (by a timer, or by the next line logged
// after that), or at once when LogWriteBatchLines of them wait. So a flood of lines costs one
// write every few milliseconds instead of one a line, and a crash loses at most the lines of the
// last LogWriteIntervalMs (while the program runs its event loop or logs). An incident, and with
// it every error report (a framed incident, written whole), goes to the file at once with every
// line before it; so do the lines of an explicit TraceLogForce (the end paths and the log viewer).
// A line may be logged from any thread: off the application's thread it is handed over to it,
// and goes on from there as soon as its event loop runs.
void TraceLog(int16_t zone, int16_t pipe, int16_t stream, const QString& text,
              bool incident = false, int16_t incidentNo = -1, bool flush = true);

// A line about outside input (what a datagram anyone may send had the program do), written as a
// plain line or an incident. Once the day's file has reached its bound for outside input
// (daily_log.h), such lines no longer reach it: they are counted, and one line of the program's own
// says how many were left out since when, OutsideCountEveryMs after the first (or as the program
// closes). An incident still reaches the incidents list.
void TraceLogOutside(const QString& text, bool incident = false);
inline constexpr int64_t OutsideCountEveryMs = 3'600'000;

// A program that keeps a log of its own (the montage program's daily file) installs its writer:
// every line of TraceLog and TraceLogEncadre then goes to it alone, with its three columns, and
// whatever it throws is dropped. An empty function gives the lines back to the program's log.
// Returns the sink replaced.
using LogSink =
    std::function<void(int16_t zone, int16_t pipe, int16_t stream, const QString& text)>;
LogSink SetLogSink(LogSink sink);

// A plain line: no columns, no incident.
inline void TraceLog(const QString& text) {
    TraceLog(-1, -1, -1, text);
}

// Three lines: a row of the frame's first character as long as the text, the text (an incident
// when asked), the row again. Rows of blanks are not written.
void TraceLogEncadre(int16_t zone, int16_t pipe, int16_t stream, const QString& text,
                     const QString& frame = QStringLiteral("="), bool incident = false);

}  // namespace Lib_Public

// The entry trace into the log ("Debug:" line) and onto the debug screen.
void TraceDebugLog(const QString& label);
void TraceDebugEcran(const QString& label);
