// The station database's one error report: a status the caller does not accept becomes a report
// (file, program, time, status text, the base's last calls, restore advice) shown in a box that
// lets the user go on or end the program; a network failure after the first minutes of a run
// restarts the program through the launcher instead.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Data_BTrieve_2 {

// Whether status says the base's server cannot be reached (a lost or refused connection).
bool IsNetworkFailure(int16_t status);

// Reports the status held in DbStatus (nothing for 0). fileNo below 0: the report concerns no
// file. key: the record key of the failed call, or the file's full name for an open. flag1 and
// flag2 are accepted for callers that pass more; they change nothing.
void ErreurBTrieve(int16_t base, int16_t fileNo, const QString& key, const QString& callerLabel,
                   int16_t flag1 = 0, int16_t flag2 = 0);
// The same report, made by the database call for its own call while that call has not ended (a
// lock waited for too long, a repeat after a report): its history line callLine (as pushed,
// without a status) is the one named as failing, whatever calls refused meanwhile pushed above
// it. An empty callLine: the call pushed none, and the newest line is named.
void ReportOwnCall(int16_t base, int16_t fileNo, const QString& key, const QString& callLine);

// Whether a change (insert, update, delete) that ended on status went through. The database call
// has reported every failed change but a duplicate key, which it leaves to its caller: that one is
// reported here, so that each failure reaches the user once.
bool ChangeWentThrough(int16_t status, int16_t base, int16_t fileNo, const QString& key,
                       const QString& callerLabel);

// Reports the status of a read that its caller does not expect, unless the database call has
// reported it already: the call reports every failed read but "not found", "end of file" and a
// duplicate key, which it leaves to its caller.
void ReportUnexpectedRead(int16_t status, int16_t base, int16_t fileNo, const QString& key,
                          const QString& callerLabel);

// The English text of a status, ending in a line feed. The file-name statuses 11 and 12 name the
// key given in parentheses (empty in the one-argument form).
QString ErreurBTrieveLibelle(int16_t status);
QString ErreurBTrieveLibelle(int16_t status, const QString& key);

}  // namespace Lib_Data_BTrieve_2
