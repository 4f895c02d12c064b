// The log writer: every log line of the main program passes through Lib_Public::TraceLog, which
// stamps it (time of day, zone, pipe and stream columns, milliseconds since the previous line),
// keeps it in the in-memory log, copies incidents to the main window's incidents lists and has the
// log appended to the daily file. Beside it: the framed writer, the two entry-trace writers, and
// the holding of a queued command's lines until it does work.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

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
void TraceLog(int16_t zone, int16_t pipe, int16_t stream, const QString& text,
              bool incident = false, int16_t incidentNo = -1, bool flush = true);

// A line about outside input (what a datagram anyone may send had the program do), written as a
// plain line or an incident. Once the day's file has reached its bound for outside input
// (daily_log.h), such lines no longer reach it: they are counted, and one line of the program's own
// says how many were left out since when, OutsideCountEveryMs after the first (or as the program
// closes). An incident still reaches the incidents list.
void TraceLogOutside(const QString& text, bool incident = false);
inline constexpr int64_t OutsideCountEveryMs = 3'600'000;

// The lines of one run of a queued command, held in memory while the command has done no work (the
// command queue's drain opens one around each command). Anyone may send commands, as fast as they
// like: one refused at once must not cost the log its whole set of lines each time, while a
// station's own commands keep every line.
//
// From the moment one is made, the lines that the run's own code logs are kept here, stamped as
// they come and in their order, and go neither to the log list nor to the file; the lines of the
// events that a wait or a box inside the run lets run (one event loop further in) are written as
// ever, being no part of the run. While it holds lines the run counts as outside input
// (repeated_reports.h): the same fault reported by command after command is counted, not written
// each time.
//
// RunStartsWork writes the lines held at once and ends the holding: the rest of the run is written
// as it comes, so that a publication's log is live. A run that ends without work hands its lines
// to the caller (Take), whose budget for outside input decides what of them is written; any other
// end of the run (~HeldRun) writes what it still holds. An explicit TraceLogForce (the program's
// end paths, the log viewer) and a line logged once the program closes end the holding too,
// writing what was held first: a stop, a quit or a restart in the middle of a run loses none of
// it.
//
// An incident of the run (an error report among them) is written at once, and the lines held
// before it first, so that it stands after the lines that lead to it: it reaches the incidents
// list and the file however the run ends, even when a crash follows. The run then holds again.
class HeldRun {
public:
    HeldRun();
    ~HeldRun();
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    // The run is over without work: the lines held, stamped, in their order. Nothing more is held.
    QStringList Take();

    // The run's state (log_writer.cpp).
    struct Frame;

private:
    std::unique_ptr<Frame> frame_;
};

// The command of the run held now has started its work: what the run held is written at once, and
// the rest of the run as it comes. Nothing happens outside a held run.
void RunStartsWork();

// Every held run's lines join the log list, and the runs hold no more: the log is about to be
// written explicitly (TraceLogForce).
void EndHeldRuns();

// While one lives, lines are written as they come even inside a held run: the log's own accounts
// of other lines (counts of repeated reports, of lines left out of the file), which belong to no
// command.
class NotHeldScope {
public:
    NotHeldScope();
    ~NotHeldScope();
    NotHeldScope(const NotHeldScope&) = delete;
    NotHeldScope& operator=(const NotHeldScope&) = delete;
};

// Lines of outside input stamped already (the lines a held run handed over): each goes on as a line
// of TraceLogOutside does, in their order.
void TraceLogOutsideStamped(const QStringList& lines);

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
