// The montage program's own daily log, "C:\BrevLog\Histo_KX7_Zunder\YYYYMMDD_Montage.log": one
// Windows-1252 line per call, ended by CR LF. Once installed as the log sink, the shared
// procedures' lines come here too, so one file tells the whole story of a montage.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace Lib_Zunder_Montage {

// One line without its end: time (as given), " :", then each code as "n:" or " :" when negative,
// the third above 9 as a letter ("A:" for 10), then the text. Sub-category and code both -2
// give "Debug:" and the text alone.
QString MontageLogLine(const QString& time, int16_t category, int16_t subCategory, int16_t code,
                       const QString& text);

// The day's log file, Windows form.
QString MontageLogFile(const QDate& day);

// Outside text (a datagram, a path it names) as a log line shows it: control characters escaped,
// cut after 1000 characters, so one datagram stays one line.
QString Logged(const QString& text);

// Makes TraceLogMontage the writer of every shared log line. The shared error reporter's lines
// are left out: the montage program reports no errors.
void InstallMontageLog();

}  // namespace Lib_Zunder_Montage

// Appends one line to today's montage log. The folder is never created: without it, or with the
// file locked, the line is lost and the caller goes on.
void TraceLogMontage(int16_t category, int16_t subCategory, int16_t code, const QString& text);

// The plain line of the montage's own procedures: the three codes -1.
inline void TraceLogMontage(const QString& text) {
    TraceLogMontage(-1, -1, -1, text);
}
