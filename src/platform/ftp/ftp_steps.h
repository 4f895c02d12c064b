// The FTP road's machine (README.md) and the single steps that change a server's files (a rename,
// a removal). Each reply is read in one place (Reading): done, refused for good (5xx), refused for
// now or never sent, or sent and never answered, after which only a look at the server tells;
// then against the state of the file that awaited it, in one table (TurnOf), to the file's next
// state and what the road does next; and a file's state changes in one place (Enter), which
// writes the journal. Shared by the replacement of live files and by the repairs after a failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/ftp/ftp_session.h"

namespace Net {

// What the reply to a step's command says, read as FTP's standards mean it, once for every step
// (Reading). A rename is read by its two replies: RNFR's, then RNTO's once RNFR was answered 350.
enum class Answer {
    Done,           // 2xx; of RNFR alone, 350: the rename may go on
    Missing,        // RNFR answered 550: its source is not there
    SourceRefused,  // RNFR answered another 5xx: the server will not rename that file (a 502, a
                    // 530, a 553...), which says nothing of whether it is there
    Refused,        // a permanent refusal (5xx); of a rename: its RNTO, once RNFR was answered 350
    NotDone,        // refused for now (4xx), or never sent
    Unknown,        // sent, and never answered (or answered in a way no step expects)
};

// The reading of a reply code to a command of verb ("RNFR", "RNTO", "DELE", ...).
Answer Reading(const QByteArray& verb, int code);

// What the road does once a rename that a file's state awaited is answered.
enum class Then {
    GoOn,         // done: on to the next state's step
    Ask,          // unanswered: RNFR of the rename's source, on a new connection, tells whether it
                  // was done, and the answer is read again as Done or NotDone
    NotThere,     // RNFR answered 550: its source is not there, unless a look sees it whole
    Unrenamable,  // RNFR refused otherwise: the server will not rename that file
    NameRefused,  // RNTO refused for good: the target name is refused, or taken
    Stays,        // not done: the file stays under its name, as it is
    Fails,        // not done: the set fails
};

// A row of the road's table: the state a rename was sent in, the reading of its reply, the file's
// state then and what follows.
struct Turn {
    FtpState awaiting;
    Answer answer;
    FtpState next;
    Then then;
};

// The row of the road's table for a reply to the rename that awaiting was sent in: Sending (the
// file just sent onto the temporary name without a dot), Staged (onto a free aside name, to learn
// whether the server renames at all), SettingAside (the live file onto the aside name), Placing
// (the temporary file onto the final name), Placed (the set's last file sent again onto it),
// PuttingBack (a repair's rename of the earlier file back onto its name).
// Placing not done goes back to SetAside where the live file went aside (asided), to Staged
// otherwise.
Turn TurnOf(FtpState awaiting, Answer answer, bool asided = false);

// The file of e enters state, with the facts that state sets, and the journal is written (with
// the entries replaced dropped): true once the journal file holds it (FtpSession::Note). Sending
// starts a file afresh; Staged back from a step not done forgets the earlier file (its aside name,
// its size), the live file standing as it stood; SetAside and Placing after a set-aside keep that
// the server said the live file went aside; Placed leaves nothing under the temporary name; Gone
// drops the entry.
bool Enter(FtpSession& s, FtpJournalEntry& e, FtpState state,
           const std::vector<FtpJournalEntry>& replaced = {});
// Every file of set (those in state from, when given) enters state, in one write of the journal.
bool Enter(FtpSession& s, std::vector<FtpJournalEntry>& set, FtpState state,
           std::optional<FtpState> from = std::nullopt);

// A refusal to put a file in its place, as the library numbers a refused command.
inline constexpr int32_t kPlacementRefused = FtpResult::LibraryBase + CURLE_QUOTE_ERROR;

QByteArray Command(const char* verb, const QString& path);
// The reading of the last reply to command (verb and argument, as sent): NotDone when it was
// never sent, Unknown when it went unanswered.
Answer AnswerTo(const FtpSession& s, const QByteArray& command);
Answer Rename(FtpSession& s, const QString& from, const QString& to, FtpOutcome& outcome);
Answer Delete(FtpSession& s, const QString& path, FtpOutcome& outcome);

// The last reply to command, when it refused the name it was given: 553 ("file name not
// allowed"), and with unavailable also 550, which some servers answer to a STOR of a name they
// will not have (the caller has that proved by a store under another name). Empty otherwise.
QString NameRefusal(const FtpSession& s, const QByteArray& command, bool unavailable = false);

// Whether something stands under path, by the server's answer to RNFR of that very name: 350 is
// there, 550 is not; anything else (a refusal of the rename itself among them) cannot be told.
// No RNTO follows: the next RNFR replaces it.
enum class Presence { There, Missing, Unknown };
Presence Probe(FtpSession& s, const QString& path);

// Tells the component about a repair or a step of one (its recovery event).
void Recovered(FtpSession& s, const QString& text);

// The steps that put right after a failure run to their end through a cancel or a hold.
class TidyScope {
public:
    explicit TidyScope(FtpSession& s) : s_(s), was_(s.tidying) { s.tidying = true; }
    ~TidyScope() { s_.tidying = was_; }
    TidyScope(const TidyScope&) = delete;
    TidyScope& operator=(const TidyScope&) = delete;

private:
    FtpSession& s_;
    bool was_;
};

}  // namespace Net
