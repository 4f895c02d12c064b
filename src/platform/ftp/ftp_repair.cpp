// The repairs of ftp_repair.h. The parts of an entry are settled one by one: its temporary file,
// then its earlier file; each removal or rename is judged on its own reply, as the replacement's
// steps are. An aside copy that the server said it made (its rename answered 250) goes back by
// rename, and is removed once the set is in place, whatever a look can see of it: a server may
// keep names starting with a dot out of every listing and refuse to describe them. Where a look
// cannot see a name, the server's answer to RNFR of that very name tells whether it is there.
#include "platform/ftp/ftp_repair.h"

#include <algorithm>

#include "platform/eventloop/handed_over.h"
#include "platform/ftp/ftp_look.h"
#include "platform/ftp/ftp_steps.h"

namespace Net {

namespace {

bool IsLater(RepairTime when) {
    return when != RepairTime::AtOnce;
}

// Why a step was not taken, in this program's words: the server's own answer where it refused,
// else what became of the connection.
QString ReplyOf(const FtpSession& s, const FtpOutcome& outcome) {
    if (s.lastReplyCode >= 400 && !s.lastReply.isEmpty()) {
        return QStringLiteral("the server answered ") + QString::fromUtf8(s.lastReply);
    }
    return outcome.description.isEmpty() ? QString::fromUtf8(s.lastReply) : outcome.description;
}

QString Holds(const QString& path, const FtpSeen& seen) {
    if (seen.kind == FtpSeen::Unknown) {
        return QStringLiteral("what the server holds under ") + path +
               QStringLiteral(" cannot be told");
    }
    return QStringLiteral("the server holds ") + SeenText(path, seen);
}

// Whether what a look saw under an entry's final name is the entry's new file: whole, or as the
// server cut it once it took that name; and, where the server's facts tell files apart, the very
// file sent, not another one of the same size.
bool HoldsNew(const FtpJournalEntry& e, const FtpSeen& final) {
    return (final.Holds(e.newSize) || (e.cutSize >= 0 && final.Holds(e.cutSize))) &&
           SameId(e.newId, final);
}

// Whether a look shows the new file whole under its final name, or shows what stands there
// without its size (a server that tells none, where the store's answer stood for it).
bool SeenWhole(const FtpJournalEntry& e, const FtpSeen& final) {
    return (final.Holds(e.newSize) && SameId(e.newId, final)) || final.kind == FtpSeen::Unknown ||
           (final.kind == FtpSeen::File && final.size < 0);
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
        case Answer::SourceRefused:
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
                        SeenText(e.aside, aside) + QStringLiteral(": ") + Holds(e.final, final),
                    {}};
        }
        if (e.step == FtpState::SettingAside && final.Holds(e.earlierSize) &&
            aside.kind != FtpSeen::File) {
            return {true,
                    FtpLeft::Earlier,
                    QStringLiteral("The live file never moved: ") + SeenText(e.final, final),
                    {}};
        }
    }
    // The new file of a set that failed may hold the name, whole or as the server cut it: the
    // earlier one takes it back.
    const bool ours =
        e.step != FtpState::SettingAside && e.step != FtpState::SetAside &&
        (HoldsNew(e, final) || (final.kind == FtpSeen::Unknown && e.step == FtpState::Placed));
    // The earlier file set aside (by the server's word) can only have left its aside name by a
    // put-back: where nothing stands there any more and the name holds a file of its size, that
    // put-back was done, though its answer never came (the program stopped during it), even where
    // the new file has that size too.
    const bool sameSizes = e.earlierSize == e.newSize;
    if ((!ours || sameSizes) && e.asideDone && e.earlierSize >= 0 && final.Holds(e.earlierSize) &&
        (aside.kind == FtpSeen::Absent ||
         (aside.kind == FtpSeen::Unknown && Probe(s, e.aside) == Presence::Missing))) {
        return {true,
                FtpLeft::Earlier,
                QStringLiteral("The put-back of ") + e.aside +
                    QStringLiteral(" was done, though its answer never came: ") +
                    Holds(e.final, final),
                {}};
    }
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
    Turn turn = TurnOf(FtpState::PuttingBack, Rename(s, e.aside, e.final, back));
    if (turn.then == Then::NotThere && aside.kind == FtpSeen::File) {
        // The look a moment before saw the file there: the two answers disagree, and the entry
        // stays for a later try rather than be forgotten on either's word.
        return {false,
                before,
                {},
                QStringLiteral("the server answered RNFR ") + e.aside + QStringLiteral(" with ") +
                    QString::fromUtf8(s.ExchangeOf(Command("RNFR", e.aside))->reply) +
                    QStringLiteral(", though its look shows ") + SeenText(e.aside, aside)};
    }
    if (turn.then == Then::NotThere) {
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
    if (turn.then == Then::NameRefused && ours) {
        // A server that will not rename onto a file: the new one goes first.
        FtpOutcome removed;
        if (Delete(s, e.final, removed) != Answer::Done) {
            return {false, FtpLeft::New, {}, ReplyOf(s, removed)};
        }
        turn = TurnOf(FtpState::PuttingBack, Rename(s, e.aside, e.final, back));
    }
    if (turn.then == Then::Ask) {
        // RNFR of the aside name tells whether the earlier file left it, where a look cannot.
        s.Drop();
        const std::vector<FtpSeen> seen = Look(s, FolderOf(e.final), {e.final, e.aside});
        Presence left = Presence::Unknown;
        if (seen[1].kind == FtpSeen::File) left = Presence::There;
        if (seen[1].kind == FtpSeen::Absent) left = Presence::Missing;
        if (seen[1].kind == FtpSeen::Unknown) left = Probe(s, e.aside);
        if (left == Presence::Missing && seen[0].kind != FtpSeen::Absent &&
            seen[0].kind != FtpSeen::Folder) {
            turn = TurnOf(FtpState::PuttingBack, Answer::Done);
        }
    }
    if (turn.then != Then::GoOn) return {false, before, {}, ReplyOf(s, back)};
    Recovered(s, PutBackLine(e, when));
    return {true, FtpLeft::Earlier, {}, {}};
}

// What an entry that stays in the journal leaves under its final name, by its step alone: a step
// whose rename may have been done, its answer never come, leaves what cannot be told.
FtpLeft LeftOf(const FtpJournalEntry& e) {
    FtpLeft left{FtpLeft::Unknown, e.final, {}};
    if (e.PutsBack()) {
        left.aside = e.aside;
        if (e.step == FtpState::SetAside) left.live = FtpLeft::Nothing;
        if (e.step == FtpState::Placed) left.live = FtpLeft::New;
        return left;
    }
    switch (e.step) {
        case FtpState::Sending:
        case FtpState::Staged:
        case FtpState::SettingAside:
        case FtpState::SetAside: left.live = FtpLeft::Earlier; break;
        case FtpState::Placed:
        case FtpState::Kept: left.live = FtpLeft::New; break;
        case FtpState::Placing:
        case FtpState::Gone:
        case FtpState::PuttingBack: break;
    }
    return left;
}

enum class Repair { Done, Left, Unreachable };

// unreachable: why, when the server could not be reached.
Repair RepairEntry(FtpSession& s, FtpJournalEntry e, RepairTime when, QString& unreachable,
                   FtpLeft& left) {
    left = LeftOf(e);
    const QString folder = FolderOf(e.final);
    // The final name, then the names this program's files may stand under, each once.
    QStringList names{e.final};
    for (const QString& name : {e.temporary, e.moving, e.aside}) {
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    FtpOutcome failure;
    const std::vector<FtpSeen> seen = Look(s, folder, names, &failure);
    if (failure.code != FtpResult::Ok) {
        unreachable = failure.description;
        return Repair::Unreachable;
    }
    const auto seenOf = [&](const QString& name) {
        const qsizetype at = name.isEmpty() ? -1 : names.indexOf(name);
        return at < 0 ? FtpSeen{FtpSeen::Absent, -1} : seen[size_t(at)];
    };
    const FtpSeen& final = seen[0];
    const FtpSeen aside = seenOf(e.aside);

    // The temporary file, under its name or under the one a rename whose answer never came took
    // it to.
    for (QString* name : {&e.temporary, &e.moving}) {
        if (name->isEmpty()) continue;
        const Removal removal =
            Remove(s, *name, seenOf(*name), QStringLiteral("The temporary file"));
        if (removal == Removal::Removed && IsLater(when)) {
            Recovered(s, LeftoverRemovedLine(*name, when));
        }
        if (removal != Removal::Stays) name->clear();
    }

    bool settled = true;
    // The line that lets the entry go, where nothing done has said what the server holds.
    QString line;
    if (e.step == FtpState::Kept) {
        // The set is in place: an aside copy left of it is no use any more, once a look shows the
        // new file whole under its name. One that an earlier version of this program wrote down
        // unanswered is this program's only with its size.
        left = {FtpLeft::New, e.final, {}};
        const bool ours =
            e.asideDone || aside.kind == FtpSeen::Unknown || aside.Holds(e.earlierSize);
        const bool whole = SeenWhole(e, final);
        if (!e.aside.isEmpty() && ours && whole) {
            const Removal removal = Remove(
                s, e.aside, aside, QStringLiteral("The earlier file set aside"), e.asideDone);
            settled = removal != Removal::Stays;
            if (removal == Removal::Removed && IsLater(when)) {
                Recovered(s, LeftoverRemovedLine(e.aside, when));
            }
        }
        line = QStringLiteral("In place, ") + Holds(e.final, final);
        if (e.aside.isEmpty() && !whole && e.cutSize >= 0) {
            // The set's last file, cut as it replaced its live file at once.
            left = {FtpLeft::Cut, e.final, {}, final.Sized() ? final.size : -1, e.newSize};
            line = QStringLiteral("Not whole under its name, whose earlier file is gone: ") +
                   Holds(e.final, final) + QStringLiteral(" of the ") + QString::number(e.newSize) +
                   QStringLiteral(" bytes sent");
        }
        if (!e.aside.isEmpty() && ours && !whole) {
            left.live = FtpLeft::Unknown;
            line = QStringLiteral("The earlier file stays under ") + e.aside +
                   QStringLiteral(": the new one is not whole under its name, ") +
                   Holds(e.final, final);
        }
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
    } else if (e.step == FtpState::Placing || e.step == FtpState::Placed) {
        // A set that failed had put this file under a name that was free: the name is freed
        // again, once; a file of another size there is not this one.
        left.live = HoldsNew(e, final) ? FtpLeft::New : FtpLeft::Unknown;
        line = QStringLiteral("Not placed, ") + Holds(e.final, final);
        if (e.earlierSize == kNoEarlierFile && e.temporary.isEmpty() && HoldsNew(e, final)) {
            FtpOutcome removed;
            line.clear();
            if (Delete(s, e.final, removed) == Answer::Done) {
                left.live = FtpLeft::Free;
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
    // Nothing under the name, as before the set: said so, not as an earlier file.
    if (left.live == FtpLeft::Earlier && final.kind == FtpSeen::Absent && left.aside.isEmpty()) {
        left.live = FtpLeft::Free;
    }
    if (settled && e.temporary.isEmpty() && e.moving.isEmpty()) {
        if (!line.isEmpty()) Recovered(s, line);
        Enter(s, e, FtpState::Gone);
        return Repair::Done;
    }
    s.Note({e});
    return Repair::Left;
}

// What an entry still holds on the server besides an earlier file to put back: empty for nothing.
QString LeftoverOf(const FtpJournalEntry& e) {
    if (!e.temporary.isEmpty()) return e.temporary;
    if (!e.moving.isEmpty()) return e.moving;
    return e.step == FtpState::Kept ? e.aside : QString();
}

void TellLeftover(FtpSession& s, const FtpJournalEntry& e, const QString& reason) {
    const QString path = LeftoverOf(e);
    if (path.isEmpty()) return;
    s.Post([](FtpEvents* owner, const QString& server, const QString& path,
              const QString& reason) { emit owner->OnLeftoverStays(server, path, reason); },
           e.server, path, reason);
}

}  // namespace

void TellAside(FtpSession& s, const std::vector<FtpJournalEntry>& entries, const QString& reason) {
    for (const FtpJournalEntry& e : entries) {
        if (!e.PutsBack()) {
            TellLeftover(s, e, reason);
            continue;
        }
        // Its temporary file goes in the repair that puts the earlier file back.
        s.Post(
            [](FtpEvents* owner, const QString& server, const QString& aside, const QString& final,
               const QString& reason) {
                emit owner->OnEarlierFileAside(server, aside, final, reason);
            },
            e.server, e.aside, e.final, reason);
    }
}

void TellLeftovers(FtpSession& s, const std::vector<FtpJournalEntry>& entries,
                   const QString& reason) {
    for (const FtpJournalEntry& e : entries) TellLeftover(s, e, reason);
}

void LeaveForLater(FtpSession& s, const std::vector<FtpJournalEntry>& entries,
                   const QString& reason, std::vector<FtpLeft>* left) {
    TellAside(s, entries, reason);
    if (left == nullptr) return;
    for (const FtpJournalEntry& e : entries) left->push_back(LeftOf(e));
}

bool RepairEntries(FtpSession& s, const std::vector<FtpJournalEntry>& entries, RepairTime when,
                   std::vector<FtpLeft>* left) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (IsLater(when) && s.cancel && !s.tidying) return true;
        QString unreachable;
        FtpLeft one;
        if (RepairEntry(s, entries[i], when, unreachable, one) == Repair::Unreachable) {
            LeaveForLater(s, {entries.begin() + qsizetype(i), entries.end()}, unreachable, left);
            return false;
        }
        if (left != nullptr) left->push_back(one);
    }
    return true;
}

Renamed WasRenamed(FtpSession& s, const FtpJournalEntry& e) {
    switch (Probe(s, e.temporary)) {
        case Presence::There: return Renamed::No;
        case Presence::Unknown: return Renamed::Unknown;
        case Presence::Missing: break;
    }
    // The temporary name is free: the rename took the file, unless the server lost it, which a
    // look at the final name tells where it can.
    FtpOutcome failure;
    const FtpSeen now = Look(s, FolderOf(e.final), {e.final}, &failure).front();
    if (failure.code != FtpResult::Ok) return Renamed::Unknown;
    if (now.kind == FtpSeen::Absent || now.kind == FtpSeen::Folder) return Renamed::No;
    const bool wasFree = e.asideDone || e.earlierSize == kNoEarlierFile;
    if (now.kind == FtpSeen::File && now.size >= 0 && !now.Holds(e.newSize) && e.seenWhole &&
        !wasFree) {
        // The earlier file, still there: the one sent is gone.
        return Renamed::No;
    }
    return Renamed::Yes;
}

namespace {

// The sets of entries, each in the order its files were written down: the order they were sent
// and placed in, the last one last.
std::vector<std::vector<FtpJournalEntry>> SetsOf(const std::vector<FtpJournalEntry>& entries) {
    std::vector<std::vector<FtpJournalEntry>> sets;
    for (const FtpJournalEntry& e : entries) {
        const auto same = std::find_if(sets.begin(), sets.end(),
                                       [&e](const auto& set) { return set.front().set == e.set; });
        if (same != sets.end()) {
            same->push_back(e);
        } else {
            sets.push_back({e});
        }
    }
    return sets;
}

// Whether the set's last file took its place whole: then every file of it did.
bool InPlace(const std::vector<FtpJournalEntry>& set) {
    return std::any_of(set.begin(), set.end(), [](const FtpJournalEntry& e) {
        return e.closesSet && (e.step == FtpState::Placed || e.step == FtpState::Kept) &&
               e.cutSize < 0;
    });
}

// Puts a set right as a whole: forward when its last file took its place (the others did before
// it), every earlier file then removed from its aside name; back otherwise, the last touched
// first (a set whose last file the journal no longer holds went back already, or never started
// to take its place). A rename that may have been done (a file written down as taking its place,
// its temporary file still named) is settled first by the server's answer; one that nothing
// answers leaves the whole set for a later try. False when the server could not be reached.
bool RepairSet(FtpSession& s, std::vector<FtpJournalEntry> set, RepairTime when) {
    for (FtpJournalEntry& e : set) {
        if (e.step != FtpState::Placing || e.temporary.isEmpty()) continue;
        switch (WasRenamed(s, e)) {
            case Renamed::No: break;
            case Renamed::Unknown:
                LeaveForLater(s, set,
                              QStringLiteral("whether the rename onto ") + e.final +
                                  QStringLiteral(" was done cannot be told yet"),
                              nullptr);
                return true;
            case Renamed::Yes:
                Enter(s, e, FtpState::Placed);
                Recovered(s, QStringLiteral("The rename onto ") + e.final +
                                 QStringLiteral(" was done, though its answer never came"));
                break;
        }
    }
    // The set's last file, once it took its place by a rename straight onto its live file, cannot
    // go back: that file is gone, cut or not.
    const auto closing =
        std::find_if(set.begin(), set.end(), [](const auto& e) { return e.closesSet; });
    const bool replacedAtOnce =
        closing != set.end() && closing->earlierSize == kEarlierReplaced &&
        (closing->step == FtpState::Placed || closing->step == FtpState::Kept);
    bool damaged = replacedAtOnce && closing->cutSize >= 0;
    bool forward = InPlace(set) || damaged;
    if (forward) {
        // Each file placed is looked at under its name first, as the placement does: cut, it
        // sends the set back.
        for (FtpJournalEntry& e : set) {
            if (e.step != FtpState::Placed) continue;
            FtpOutcome failure;
            const FtpSeen placed = Look(s, FolderOf(e.final), {e.final}, &failure).front();
            if (failure.code != FtpResult::Ok) {
                LeaveForLater(s, set, failure.description, nullptr);
                return false;
            }
            if (placed.kind == FtpSeen::File && !SameId(e.newId, placed)) {
                // Another file took the name since: the set is not in place.
                forward = false;
                continue;
            }
            if (placed.kind == FtpSeen::File && placed.size >= 0 && !placed.Holds(e.newSize)) {
                e.cutSize = placed.size;
                s.Note({e});
                if (replacedAtOnce && &e == &*closing) {
                    damaged = true;
                } else {
                    forward = false;
                }
            }
        }
    }
    if (forward) {
        Enter(s, set, FtpState::Kept, FtpState::Placed);
        if (damaged) {
            // Someone has to publish it again: nothing here has the file to send.
            s.Post(
                [](FtpEvents* owner, const QString& path, qint64 cut, qint64 sent) {
                    emit owner->OnLiveFileDamaged(
                        path, QStringLiteral("the server holds ") + QString::number(cut) +
                                  QStringLiteral(" of its ") + QString::number(sent) +
                                  QStringLiteral(" bytes, and the file it replaced is gone"));
                },
                closing->final, closing->cutSize, closing->newSize);
        }
        QString line = QStringLiteral("Every file of the set that ends with ") + closing->final +
                       QStringLiteral(" took its place: the set stays, and what it set aside goes");
        // Its caller learnt only that the set did not take its place at once: what it publishes
        // is live, and not marked as published; unless its last file is damaged, which is told.
        if (damaged) {
            line += QStringLiteral("; ") + closing->final +
                    QStringLiteral(" is not whole, and the file it replaced is gone");
        } else if (!closing->publishes.isEmpty()) {
            line += QStringLiteral("; ") + closing->publishes +
                    QStringLiteral(
                        " is live on the server, and not marked as published: publish "
                        "it again to mark it");
        }
        Recovered(s, line);
    } else {
        std::reverse(set.begin(), set.end());
    }
    return RepairEntries(s, set, when);
}

}  // namespace

bool RepairServer(FtpSession& s, RepairTime when) {
    if (s.journal == nullptr) return true;
    for (const std::vector<FtpJournalEntry>& set : SetsOf(s.journal->Entries(s.serverKey))) {
        if (IsLater(when) && s.cancel && !s.tidying) break;
        if (!RepairSet(s, set, when)) break;
    }
    const std::vector<FtpJournalEntry> left = s.journal->Entries(s.serverKey);
    return std::none_of(left.begin(), left.end(),
                        [](const FtpJournalEntry& e) { return e.PutsBack(); });
}

}  // namespace Net
