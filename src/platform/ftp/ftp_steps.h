// The single steps that change a server's files (a rename, a removal), each judged by the reply to
// its own command, every reply read in one place (Reading): done, refused for good (5xx), refused
// for now or never sent, or sent and never answered, after which only a look at the server tells;
// and what a server's refusal of a name says. Shared by the replacement of live files and by the
// repairs after a failure.
#pragma once

#include <QByteArray>
#include <QString>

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
