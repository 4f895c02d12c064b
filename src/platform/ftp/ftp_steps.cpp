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

namespace {

// The road's table (README.md), row by row. Where a Placing rename is not done, the file goes
// back to Staged, or to SetAside where its live file went aside: TurnOf picks the row.
constexpr Turn kTurns[] = {
    {FtpState::SettingAside, Answer::Done, FtpState::Placing, Then::GoOn},
    {FtpState::SettingAside, Answer::Unknown, FtpState::SettingAside, Then::Ask},
    {FtpState::SettingAside, Answer::Missing, FtpState::Staged, Then::NotThere},
    {FtpState::SettingAside, Answer::SourceRefused, FtpState::Staged, Then::Unrenamable},
    {FtpState::SettingAside, Answer::Refused, FtpState::Staged, Then::NameRefused},
    {FtpState::SettingAside, Answer::NotDone, FtpState::Staged, Then::Fails},
    {FtpState::Placing, Answer::Done, FtpState::Placed, Then::GoOn},
    {FtpState::Placing, Answer::Unknown, FtpState::Placing, Then::Ask},
    {FtpState::Placing, Answer::Missing, FtpState::Staged, Then::NotThere},
    {FtpState::Placing, Answer::SourceRefused, FtpState::Staged, Then::Unrenamable},
    {FtpState::Placing, Answer::Refused, FtpState::Staged, Then::NameRefused},
    {FtpState::Placing, Answer::NotDone, FtpState::Staged, Then::Fails},
    {FtpState::SetAside, Answer::Missing, FtpState::SetAside, Then::NotThere},
    {FtpState::SetAside, Answer::SourceRefused, FtpState::SetAside, Then::Unrenamable},
    {FtpState::SetAside, Answer::Refused, FtpState::SetAside, Then::Fails},
    {FtpState::SetAside, Answer::NotDone, FtpState::SetAside, Then::Fails},
    // The move of a file just sent to the temporary name without a dot, where the server does
    // not describe names starting with one: not done, it stays where it is, to be read back.
    {FtpState::Sending, Answer::Done, FtpState::Sending, Then::GoOn},
    {FtpState::Sending, Answer::Unknown, FtpState::Sending, Then::Ask},
    {FtpState::Sending, Answer::Missing, FtpState::Sending, Then::NotThere},
    {FtpState::Sending, Answer::SourceRefused, FtpState::Sending, Then::Stays},
    {FtpState::Sending, Answer::Refused, FtpState::Sending, Then::Stays},
    {FtpState::Sending, Answer::NotDone, FtpState::Sending, Then::Stays},
    // The rename of a staged file onto the free aside name its live file would not go to: would
    // the server rename it at all? Done, it stands there, to be removed; unanswered, the journal
    // names both places for the repair that follows the failure.
    {FtpState::Staged, Answer::Done, FtpState::Staged, Then::GoOn},
    {FtpState::Staged, Answer::Unknown, FtpState::Staged, Then::Fails},
    {FtpState::Staged, Answer::Missing, FtpState::Staged, Then::NotThere},
    {FtpState::Staged, Answer::SourceRefused, FtpState::Staged, Then::Unrenamable},
    {FtpState::Staged, Answer::Refused, FtpState::Staged, Then::NameRefused},
    {FtpState::Staged, Answer::NotDone, FtpState::Staged, Then::Fails},
    // The set's last file, cut as it replaced its live file at once and sent again: its rename
    // onto its name once more; not done, the live file stays damaged.
    {FtpState::Placed, Answer::Done, FtpState::Placed, Then::GoOn},
    {FtpState::Placed, Answer::Unknown, FtpState::Placed, Then::Ask},
    {FtpState::Placed, Answer::Missing, FtpState::Placed, Then::Fails},
    {FtpState::Placed, Answer::SourceRefused, FtpState::Placed, Then::Fails},
    {FtpState::Placed, Answer::Refused, FtpState::Placed, Then::Fails},
    {FtpState::Placed, Answer::NotDone, FtpState::Placed, Then::Fails},
    // A repair's put-back of the earlier file: done, the entry goes; not there, it goes too,
    // unless the repair's own look saw the file; refused onto the name, the new file there goes
    // first; otherwise the entry stays, for a later try.
    {FtpState::PuttingBack, Answer::Done, FtpState::Gone, Then::GoOn},
    {FtpState::PuttingBack, Answer::Unknown, FtpState::PuttingBack, Then::Ask},
    {FtpState::PuttingBack, Answer::Missing, FtpState::Gone, Then::NotThere},
    {FtpState::PuttingBack, Answer::SourceRefused, FtpState::PuttingBack, Then::Unrenamable},
    {FtpState::PuttingBack, Answer::Refused, FtpState::PuttingBack, Then::NameRefused},
    {FtpState::PuttingBack, Answer::NotDone, FtpState::PuttingBack, Then::Stays},
};

}  // namespace

Turn TurnOf(FtpState awaiting, Answer answer, bool asided) {
    // A Placing rename after a set-aside, not done, is read by the rows of the state it goes back
    // to.
    const bool back = awaiting == FtpState::Placing && asided && answer != Answer::Done &&
                      answer != Answer::Unknown;
    const FtpState row = back ? FtpState::SetAside : awaiting;
    for (const Turn& turn : kTurns) {
        if (turn.awaiting == row && turn.answer == answer) {
            return {awaiting, answer, turn.next, turn.then};
        }
    }
    return {awaiting, answer, awaiting, Then::Fails};
}

namespace {

// The facts of e as it enters state (FtpState), and the state itself: the only place that changes
// a file's state.
void Apply(FtpJournalEntry& e, FtpState state) {
    switch (state) {
        case FtpState::Sending:
            e.aside.clear();
            e.earlierSize = kNoEarlierFile;
            e.asideDone = false;
            e.seenWhole = false;
            e.cutSize = -1;
            break;
        case FtpState::Staged:
            if (e.step != FtpState::Sending) {
                // Back from a step that was not done: the live file stands as it stood.
                e.aside.clear();
                e.earlierSize = kNoEarlierFile;
                e.asideDone = false;
            }
            e.seenWhole = true;
            break;
        case FtpState::SettingAside: e.asideDone = false; break;
        case FtpState::SetAside: e.asideDone = true; break;
        case FtpState::Placing:
            // Only once the server said the live file went aside, or there is none.
            if (!e.aside.isEmpty()) e.asideDone = true;
            break;
        case FtpState::Placed: e.temporary.clear(); break;
        case FtpState::Kept:
        case FtpState::Gone:
        case FtpState::PuttingBack: break;
    }
    e.step = state;
}

}  // namespace

bool Enter(FtpSession& s, FtpJournalEntry& e, FtpState state,
           const std::vector<FtpJournalEntry>& replaced) {
    Apply(e, state);
    if (state == FtpState::Gone) return s.Note({}, {e});
    return s.Note({e}, replaced);
}

bool Enter(FtpSession& s, std::vector<FtpJournalEntry>& set, FtpState state,
           std::optional<FtpState> from) {
    for (FtpJournalEntry& e : set) {
        if (!from || e.step == *from) Apply(e, state);
    }
    return s.Note(set);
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
