// The single steps that change a server's files (a rename, a removal), each judged by the reply to
// its own command: done, refused for good (5xx), refused for now or never sent, or sent and never
// answered, after which only a look at the server tells; and what a server's refusal of a name
// says. Shared by the replacement of live files and by the repairs after a failure.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/net/ftp_session.h"

namespace Net {

enum class Answer {
    Done,
    Refused,  // a permanent refusal (5xx)
    NotDone,  // refused for now, or never sent
    Unknown,  // sent, and never answered
};

// A refusal to put a file in its place, as the library numbers a refused command.
inline constexpr int32_t kPlacementRefused = FtpResult::LibraryBase + CURLE_QUOTE_ERROR;

QByteArray Command(const char* verb, const QString& path);
Answer AnswerTo(const FtpSession& s, const QByteArray& command);
Answer Rename(FtpSession& s, const QString& from, const QString& to, FtpOutcome& outcome);
Answer Delete(FtpSession& s, const QString& path, FtpOutcome& outcome);

// The last reply to command, when it refused the name it was given (553, "file name not allowed",
// or 550, which some servers answer for a name they will not have): empty otherwise.
QString NameRefusal(const FtpSession& s, const QByteArray& command);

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
