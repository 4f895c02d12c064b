// The steps of ftp_steps.h. FTP's 550 is "not available": missing, or refused. Only the reply to
// RNFR names a file that must be there for the command to go on, so only a 550 to RNFR is read as
// "not there"; a 550 to DELE or RNTO may be either, and another 5xx to RNFR (a 502, a 530, a 553)
// refuses the rename without a word on the file.
#include "platform/ftp/ftp_steps.h"

namespace Net {

namespace {

constexpr int kReplyRenamePending = 350;
constexpr int kReplyUnavailable = 550;
constexpr int kReplyNameNotAllowed = 553;

// A step the server refused, told in this program's words with the server's own answer, instead of
// the library's account of its command list.
void Refused(const FtpSession& s, const QString& what, FtpOutcome& outcome) {
    if (outcome.code == FtpResult::Ok || s.lastReplyCode < 400 || s.lastReply.isEmpty()) return;
    outcome.description =
        what + QStringLiteral(": the server answered ") + QString::fromUtf8(s.lastReply);
}

}  // namespace

QByteArray Command(const char* verb, const QString& path) {
    return QByteArray(verb) + ' ' + path.toUtf8();
}

Answer Reading(const QByteArray& verb, int code) {
    if (verb == "RNFR") {
        if (code == kReplyRenamePending) return Answer::Done;
        if (code == kReplyUnavailable) return Answer::Missing;
        if (code >= 500) return Answer::SourceRefused;
        return code >= 400 ? Answer::NotDone : Answer::Unknown;
    }
    if (code >= 200 && code < 300) return Answer::Done;
    if (code >= 500) return Answer::Refused;
    if (code >= 400) return Answer::NotDone;
    return Answer::Unknown;
}

Answer AnswerTo(const FtpSession& s, const QByteArray& command) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    if (exchange == nullptr) return Answer::NotDone;
    if (exchange->codes.isEmpty()) return Answer::Unknown;
    return Reading(command.split(' ').first().toUpper(), exchange->codes.last());
}

Answer Rename(FtpSession& s, const QString& from, const QString& to, FtpOutcome& outcome) {
    outcome = s.Quote(FolderOf(to), {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to},
                      false);
    if (outcome.code == FtpResult::Ok) return Answer::Done;
    Refused(s, QStringLiteral("Not renamed, ") + from + QStringLiteral(" to ") + to, outcome);
    switch (AnswerTo(s, Command("RNFR", from))) {
        case Answer::Done: return AnswerTo(s, Command("RNTO", to));
        case Answer::Missing: return Answer::Missing;
        case Answer::SourceRefused: return Answer::SourceRefused;
        // Without an RNTO, nothing was renamed.
        case Answer::Refused:
        case Answer::NotDone:
        case Answer::Unknown: break;
    }
    return Answer::NotDone;
}

Answer Delete(FtpSession& s, const QString& path, FtpOutcome& outcome) {
    outcome = s.Quote(FolderOf(path), {QStringLiteral("DELE ") + path}, false);
    if (outcome.code == FtpResult::Ok) return Answer::Done;
    Refused(s, QStringLiteral("Not removed, ") + path, outcome);
    return AnswerTo(s, Command("DELE", path));
}

QString NameRefusal(const FtpSession& s, const QByteArray& command, bool unavailable) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    if (exchange == nullptr || exchange->codes.isEmpty()) return {};
    const int code = exchange->codes.last();
    if (code != kReplyNameNotAllowed && !(unavailable && code == kReplyUnavailable)) return {};
    return QString::fromUtf8(exchange->reply);
}

Presence Probe(FtpSession& s, const QString& path) {
    s.Quote(FolderOf(path), {QStringLiteral("*RNFR ") + path}, false);
    switch (AnswerTo(s, Command("RNFR", path))) {
        case Answer::Done: return Presence::There;
        case Answer::Missing: return Presence::Missing;
        case Answer::SourceRefused:
        case Answer::Refused:
        case Answer::NotDone:
        case Answer::Unknown: break;
    }
    return Presence::Unknown;
}

void Recovered(FtpSession& s, const QString& text) {
    s.Post([](FtpEvents* owner, const QString& text) { emit owner->OnRecovery(text); }, text);
}

}  // namespace Net
