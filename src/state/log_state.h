// Run state of the log writer and the daily log file, and the log lines written before the
// options dialog (which holds the log list proper) was loaded.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "state/log_state.h"

struct LogStateRecord {
    bool ReportBusy = false;      // a report is being made
    int64_t LastLogTick = 0;      // reference point of the elapsed column
    QString HeaderDay;            // day of the last header block of the daily log
    QString PurgeDay;             // day of the last purge of old log files
    bool Uptime45Logged = false;  // the 45-day reboot warning was written in this run
    bool Uptime48Logged = false;  // the 48-day one
    bool WriteFailing = false;    // a failure to write the day's file was reported, not yet cured
    // Log lines are not reaching a file (it cannot be written, or there is no log folder): each
    // line goes to stderr as it is logged, until a write of the day's file succeeds again.
    bool LogOnStderr = false;
    QString LastBoxLine;  // the last message box logged, when, and the answer logged for it
    int64_t LastBoxTick = 0;
    QString LastBoxAnswer;
    // Log lines written before the options dialog was loaded, in the order written.
    QStringList ListeLogTemp;
    // The options dialog's unload has written the log's last lines: once the program closes,
    // nothing more is logged.
    bool LastLinesWritten = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern LogStateRecord LogState;
