// The repairs of ftp_repair.h. The parts of an entry are settled one by one: its temporary file,
// then its earlier file; each removal or rename is judged on its own reply, as the replacement's
// steps are. An aside copy that the server said it made (its rename answered 250) goes back by
// rename, and is removed once the set is in place, whatever a look can see of it: a server may
// keep names starting with a dot out of every listing and refuse to describe them. Where a look
// cannot see a name, the server's answer to RNFR of that very name tells whether it is there.
#include "platform/net/ftp_repair.h"

#include <algorithm>

#include "platform/net/ftp_look.h"
#include "platform/net/ftp_replacement.h"
#include "platform/net/ftp_steps.h"

namespace Net {

namespace {

QString Sized(const QString& path, qint64 size) {
    return path + QStringLiteral(" (") + QString::number(size) + QStringLiteral(" bytes)");
}

bool IsLater(RepairTime when) {
    return when != RepairTime::AtOnce;
}

QString ReplyOf(const FtpSession& s, const FtpOutcome& outcome) {
    return outcome.description.isEmpty() ? QString::fromUtf8(s.lastReply) : outcome.description;
}

QString Holds(const QString& path, const FtpSeen& seen) {
    return QStringLiteral("the server holds ") + SeenText(path, seen);
}

enum class Removal { Gone, Removed, Stays };

// Removes path, which a look saw as seen (with always, whatever it saw: the server said the file
// is there). A 550 to DELE may say missing as well as refused: RNFR of the name tells which.
Removal Remove(FtpSession& s, const QString& path, const FtpSeen& seen, const QString& what,
               bool always = false) {
    if (!always && (seen.kind == FtpSeen::Absent || seen.kind == FtpSeen::Folder)) {
        return Removal::Gone;
    }
    FtpOutcome removed;
    switch (Delete(s, path, removed)) {
        case Answer::Done: return Removal::Removed;
        case Answer::Refused: break;
        case Answer::Missing:
        case Answer::NotDone:
        case Answer::Unknown: return Removal::Stays;
    }
    const QString refusal = QString::fromUtf8(s.lastReply);
    if (seen.kind != FtpSeen::File && Probe(s, path) == Presence::Missing) return Removal::Gone;
    Recovered(s, what + QStringLiteral(" could not be removed: ") + path + QStringLiteral(" (") +
                     refusal + QLatin1Char(')'));
    return Removal::Stays;
}

// How the put-back of an earlier file ended: settled (the entry is done with; line, when the
// put-back did nothing, says what the server holds), or not, with the reason it stays aside; live:
// what then stands under the name. A put-back that was done is told at once.
struct PutBackEnd {
    bool settled = false;
    FtpLeft::Live live = FtpLeft::Unknown;
    QString line;
    QString reason;
};

QString PutBackLine(const FtpJournalEntry& e, RepairTime when) {
    switch (when) {
        case RepairTime::AtOnce:
            return QStringLiteral("The earlier file is back under its name: ") + e.final;
        case RepairTime::AtConnect:
            return QStringLiteral("Put back at the start of this session: ") + e.aside +
                   QStringLiteral(" is again ") + e.final;
        case RepairTime::Retry:
            return QStringLiteral("Put back by a retry: ") + e.aside +
                   QStringLiteral(" is again ") + e.final;
    }
    return {};
}

// A leftover removed later than its own publication: at a connection's start it came from an
// earlier session, on a retry it may be this session's own.
QString LeftoverRemovedLine(const QString& name, RepairTime when) {
    return (when == RepairTime::Retry
                ? QStringLiteral("Removed a leftover by a retry: ")
                : QStringLiteral("Removed a leftover of an earlier session: ")) +
           name;
}

PutBackEnd PutBack(FtpSession& s, const FtpJournalEntry& e, const FtpSeen& aside,
                   const FtpSeen& final, RepairTime when) {
    if (!e.asideDone) {
        // Written down before the server answered the set-aside (or by an earlier version of this
        // program): only a look tells whether the earlier file went aside.
        if (aside.kind == FtpSeen::Absent) {
            return {true,
                    FtpLeft::Earlier,
                    QStringLiteral("Nothing to put back, nothing under ") + e.aside +
                        QStringLiteral(": ") + Holds(e.final, final),
                    {}};
        }
        if (aside.kind == FtpSeen::File && !aside.Holds(e.earlierSize)) {
            // Someone else's file under the aside name: it is not the earlier one.
            return {true,
                    FtpLeft::Earlier,
                    QStringLiteral("Left as it is, not set aside by this program: ") +
                        Sized(e.aside, aside.size) + QStringLiteral(": ") + Holds(e.final, final),
                    {}};
        }
        if (e.step == FtpStep::SettingAside && final.Holds(e.earlierSize) &&
            aside.kind != FtpSeen::File) {
            return {true,
                    FtpLeft::Earlier,
                    QStringLiteral("The live file never moved: ") + SeenText(e.final, final),
                    {}};
        }
    }
    // The new file of a set that failed may hold the name: the earlier one takes it back.
    const bool ours =
        e.step != FtpStep::SettingAside &&
        (final.Holds(e.newSize) || (final.kind == FtpSeen::Unknown && e.step == FtpStep::Placed));
    if ((final.kind == FtpSeen::File || final.kind == FtpSeen::Folder) && !ours) {
        return {true,
                FtpLeft::Unknown,
                QStringLiteral("The earlier file stays under ") + e.aside +
                    QStringLiteral(": another file now holds its name, ") +
                    SeenText(e.final, final),
                {}};
    }
    const FtpLeft::Live before = ours ? FtpLeft::New : FtpLeft::Nothing;
    if (final.kind == FtpSeen::Unknown && !ours && !e.asideDone) {
        return {false,
                FtpLeft::Unknown,
                {},
                QStringLiteral("what stands under ") + e.final + QStringLiteral(" cannot be told")};
    }
    FtpOutcome back;
    Answer answer = Rename(s, e.aside, e.final, back);
    if (answer == Answer::Missing) {
        // The server's own word that nothing stands under the aside name any more.
        const FtpLeft::Live live = final.kind == FtpSeen::Absent ? FtpLeft::Nothing
                                   : ours                        ? FtpLeft::New
                                                                 : FtpLeft::Unknown;
        return {true,
                live,
                QStringLiteral("Nothing to put back, the server has no file under ") + e.aside +
                    QStringLiteral(" (") +
                    QString::fromUtf8(s.ExchangeOf(Command("RNFR", e.aside))->reply) +
                    QStringLiteral("): ") + Holds(e.final, final),
                {}};
    }
    if (answer == Answer::Refused && ours) {
        // A server that will not rename onto a file: the new one goes first.
        FtpOutcome removed;
        if (Delete(s, e.final, removed) != Answer::Done) {
            return {false, FtpLeft::New, {}, ReplyOf(s, removed)};
        }
        answer = Rename(s, e.aside, e.final, back);
    }
    if (answer == Answer::Unknown) {
        s.Drop();
        const std::vector<FtpSeen> seen = Look(s, FolderOf(e.final), {e.final, e.aside});
        const bool moved = seen[1].kind == FtpSeen::Absent
                               ? seen[0].kind == FtpSeen::File
                               : seen[0].Holds(e.earlierSize) && seen[1].kind != FtpSeen::File;
        if (moved) answer = Answer::Done;
    }
    if (answer != Answer::Done) return {false, before, {}, ReplyOf(s, back)};
    Recovered(s, PutBackLine(e, when));
    return {true, FtpLeft::Earlier, {}, {}};
}

// What an entry that stays in the journal leaves under its final name, by its step alone.
FtpLeft LeftOf(const FtpJournalEntry& e) {
    FtpLeft left{FtpLeft::Unknown, e.final, {}};
    if (e.PutsBack()) {
        left.aside = e.aside;
        if (e.step == FtpStep::Placing) left.live = FtpLeft::Nothing;
        if (e.step == FtpStep::Placed) left.live = FtpLeft::New;
        return left;
    }
    switch (e.step) {
        case FtpStep::Sending:
        case FtpStep::SettingAside: left.live = FtpLeft::Earlier; break;
        case FtpStep::Placed:
        case FtpStep::Kept: left.live = FtpLeft::New; break;
        case FtpStep::Placing: break;
    }
    return left;
}

enum class Repair { Done, Left, Unreachable };

// unreachable: why, when the server could not be reached.
Repair RepairEntry(FtpSession& s, FtpJournalEntry e, RepairTime when, QString& unreachable,
                   FtpLeft& left) {
    left = LeftOf(e);
    const QString folder = FolderOf(e.final);
    QStringList names{e.final};
    if (!e.temporary.isEmpty()) names << e.temporary;
    if (!e.aside.isEmpty()) names << e.aside;
    FtpOutcome failure;
    const std::vector<FtpSeen> seen = Look(s, folder, names, &failure);
    if (failure.code != FtpResult::Ok) {
        unreachable = failure.description;
        return Repair::Unreachable;
    }
    const FtpSeen& final = seen[0];
    const FtpSeen temporary = e.temporary.isEmpty() ? FtpSeen{FtpSeen::Absent, -1} : seen[1];
    const FtpSeen aside = e.aside.isEmpty() ? FtpSeen{FtpSeen::Absent, -1} : seen.back();

    if (!e.temporary.isEmpty()) {
        const Removal removal =
            Remove(s, e.temporary, temporary, QStringLiteral("The temporary file"));
        if (removal == Removal::Removed && IsLater(when)) {
            Recovered(s, LeftoverRemovedLine(e.temporary, when));
        }
        if (removal != Removal::Stays) e.temporary.clear();
    }

    bool settled = true;
    // The line that lets the entry go, where nothing done has said what the server holds.
    QString line;
    if (e.step == FtpStep::Kept) {
        // The set is in place: an aside copy left of it is no use any more. One that an earlier
        // version of this program wrote down unanswered is this program's only with its size.
        left = {FtpLeft::New, e.final, {}};
        const bool ours =
            e.asideDone || aside.kind == FtpSeen::Unknown || aside.Holds(e.earlierSize);
        if (!e.aside.isEmpty() && ours) {
            const Removal removal = Remove(
                s, e.aside, aside, QStringLiteral("The earlier file set aside"), e.asideDone);
            settled = removal != Removal::Stays;
            if (removal == Removal::Removed && IsLater(when)) {
                Recovered(s, LeftoverRemovedLine(e.aside, when));
            }
        }
        line = QStringLiteral("In place, ") + Holds(e.final, final);
    } else if (e.PutsBack()) {
        const PutBackEnd end = PutBack(s, e, aside, final, when);
        settled = end.settled;
        left.live = end.live;
        if (settled) {
            left.aside.clear();
            line = end.line;
        } else {
            TellAside(s, {e}, end.reason);
        }
    } else if (e.step == FtpStep::Placing || e.step == FtpStep::Placed) {
        // A set that failed had put this file under a name that was free: the name is freed
        // again, once; a file of another size there is not this one.
        left.live = final.Holds(e.newSize) ? FtpLeft::New : FtpLeft::Unknown;
        line = QStringLiteral("Not placed, ") + Holds(e.final, final);
        if (e.earlierSize == kNoEarlierFile && e.temporary.isEmpty() && final.Holds(e.newSize)) {
            FtpOutcome removed;
            line.clear();
            if (Delete(s, e.final, removed) == Answer::Done) {
                left.live = FtpLeft::Earlier;
                Recovered(s, QStringLiteral("Removed the new file of a set that did not take its "
                                            "place: ") +
                                 e.final);
            } else {
                Recovered(s, QStringLiteral("The new file of a set that did not take its place "
                                            "could not be removed: ") +
                                 e.final + QStringLiteral(" (") + ReplyOf(s, removed) +
                                 QLatin1Char(')'));
            }
        }
    } else {
        // Its live file was never touched.
        left.live = FtpLeft::Earlier;
        line = QStringLiteral("Not placed, ") + Holds(e.final, final);
    }
    if (settled && e.temporary.isEmpty()) {
        if (!line.isEmpty()) Recovered(s, line);
        s.Forget(e);
        return Repair::Done;
    }
    s.Note({e});
    return Repair::Left;
}

// What an entry still holds on the server besides an earlier file to put back: empty for nothing.
QString LeftoverOf(const FtpJournalEntry& e) {
    if (!e.temporary.isEmpty()) return e.temporary;
    return e.step == FtpStep::Kept ? e.aside : QString();
}

void TellLeftover(FtpSession& s, const FtpJournalEntry& e, const QString& reason) {
    const QString path = LeftoverOf(e);
    if (path.isEmpty()) return;
    s.Post([server = e.server, path, reason](FtpClient* owner) {
        emit owner->OnLeftoverStays(server, path, reason);
    });
}

}  // namespace

void TellAside(FtpSession& s, const std::vector<FtpJournalEntry>& entries, const QString& reason) {
    for (const FtpJournalEntry& e : entries) {
        if (!e.PutsBack()) {
            TellLeftover(s, e, reason);
            continue;
        }
        // Its temporary file goes in the repair that puts the earlier file back.
        s.Post([server = e.server, aside = e.aside, final = e.final, reason](FtpClient* owner) {
            emit owner->OnEarlierFileAside(server, aside, final, reason);
        });
    }
}

void TellLeftovers(FtpSession& s, const std::vector<FtpJournalEntry>& entries,
                   const QString& reason) {
    for (const FtpJournalEntry& e : entries) TellLeftover(s, e, reason);
}

void RepairEntries(FtpSession& s, const std::vector<FtpJournalEntry>& entries, RepairTime when,
                   std::vector<FtpLeft>* left) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (IsLater(when) && s.cancel && !s.tidying) return;
        QString unreachable;
        FtpLeft one;
        if (RepairEntry(s, entries[i], when, unreachable, one) == Repair::Unreachable) {
            const std::vector<FtpJournalEntry> rest(entries.begin() + qsizetype(i), entries.end());
            TellAside(s, rest, unreachable);
            if (left != nullptr) {
                for (const FtpJournalEntry& e : rest) left->push_back(LeftOf(e));
            }
            return;
        }
        if (left != nullptr) left->push_back(one);
    }
}

bool RepairServer(FtpSession& s, RepairTime when) {
    if (s.journal == nullptr) return true;
    RepairEntries(s, s.journal->Entries(s.serverKey), when);
    const std::vector<FtpJournalEntry> left = s.journal->Entries(s.serverKey);
    return std::none_of(left.begin(), left.end(),
                        [](const FtpJournalEntry& e) { return e.PutsBack(); });
}

}  // namespace Net
