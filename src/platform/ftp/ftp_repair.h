// Putting right what the journal holds for a server (ftp_journal.h): an earlier file back under its
// final name, but only an aside copy this program made; the temporary files and the aside copies
// of replacements that were done, removed. What the server does not do now stays in the journal
// for the next try; an entry leaves it only with a line that says what the server holds.
#pragma once

#include <vector>

#include "platform/ftp/ftp_journal.h"
#include "platform/ftp/ftp_session.h"

namespace Net {

// When a repair runs: at once after the failure of the operation under way, or later: at the
// start of a session the caller opened, or on a try of the component's own.
enum class RepairTime { AtOnce, AtConnect, Retry };

// Puts each entry right as far as the server lets it now, in order, and changes the journal to
// match; a server that cannot be reached ends the repair (false). Every earlier file that stays
// aside is told to the component, with the reason. A later repair is stopped by a cancel between
// entries. left, when given, receives what each entry leaves under its final name, in order.
bool RepairEntries(FtpSession& s, const std::vector<FtpJournalEntry>& entries, RepairTime when,
                   std::vector<FtpLeft>* left = nullptr);
// Every entry of the session's server, set by set: a set goes on into its place when its last
// file took its place (every earlier one did before it), and back otherwise, never half; a rename
// that may have been done is asked about first. False while an earlier file of that server is
// still aside.
bool RepairServer(FtpSession& s, RepairTime when);
// Leaves entries as the journal holds them, for a later try, telling the component why; left, when
// given, receives what each leaves under its final name, by its step.
void LeaveForLater(FtpSession& s, const std::vector<FtpJournalEntry>& entries,
                   const QString& reason, std::vector<FtpLeft>* left);

// Whether the rename of an entry's temporary file onto its final name was done, where its answer
// never came (or the program stopped during it): the server's answer to RNFR of the temporary
// name tells, 350 not done, 550 done, unless a look at the final name shows the file lost there;
// Unknown where nothing answers.
enum class Renamed { Yes, No, Unknown };
Renamed WasRenamed(FtpSession& s, const FtpJournalEntry& e);
// Tells the component that the earlier files of entries stay aside, and what else they still
// hold on the server stays there, for reason.
void TellAside(FtpSession& s, const std::vector<FtpJournalEntry>& entries, const QString& reason);
// Tells the component only what entries still hold besides an earlier file to put back (a
// temporary file, the aside copy of a replacement that was done), for reason.
void TellLeftovers(FtpSession& s, const std::vector<FtpJournalEntry>& entries,
                   const QString& reason);

}  // namespace Net
