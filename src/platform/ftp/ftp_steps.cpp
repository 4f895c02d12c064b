// The steps of ftp_steps.h. FTP's 550 is "not available": missing, or refused. Only the reply to
// RNFR names a file that must be there for the command to go on, so only a 550 to RNFR is read as
// "not there"; a 550 to DELE or RNTO may be either.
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

int ReplyCode(const FtpSession& s, const QByteArray& command) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    return exchange == nullptr || exchange->codes.isEmpty() ? 0 : exchange->codes.last();
}

Answer AnswerTo(const FtpSession& s, const QByteArray& command) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    if (exchange == nullptr) return Answer::NotDone;
    if (exchange->codes.isEmpty()) return Answer::Unknown;
    const int code = exchange->codes.last();
    if (code >= 200 && code < 300) return Answer::Done;
    if (code >= 500) return Answer::Refused;
    if (code >= 400) return Answer::NotDone;
    return Answer::Unknown;
}

Answer Rename(FtpSession& s, const QString& from, const QString& to, FtpOutcome& outcome) {
    outcome = s.Quote(FolderOf(to), {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to},
                      false);
    if (outcome.code == FtpResult::Ok) return Answer::Done;
    Refused(s, QStringLiteral("Not renamed, ") + from + QStringLiteral(" to ") + to, outcome);
    const FtpExchange* first = s.ExchangeOf(Command("RNFR", from));
    if (first == nullptr || first->codes.isEmpty()) return Answer::NotDone;
    if (first->codes.last() >= 500) return Answer::Missing;
    if (first->codes.last() != kReplyRenamePending) return Answer::NotDone;
    return AnswerTo(s, Command("RNTO", to));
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
    switch (ReplyCode(s, Command("RNFR", path))) {
        case kReplyRenamePending: return Presence::There;
        case kReplyUnavailable: return Presence::Missing;
        default: return Presence::Unknown;
    }
}

void Recovered(FtpSession& s, const QString& text) {
    s.Post([](FtpEvents* owner, const QString& text) { emit owner->OnRecovery(text); }, text);
}

}  // namespace Net
