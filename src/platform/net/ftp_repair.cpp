// The repairs of ftp_repair.h. The parts of an entry are settled one by one: its temporary file,
// then its earlier file, whose put-back needs both its aside copy and its final name told; each
// removal or rename is judged on its own reply, as the replacement's steps are.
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

// Removes path, which a look saw as seen; true once it is gone. A refusal of a name the look could
// not see is taken for a missing file: a server that hides a name from its listing still answers
// for it.
bool RemoveFile(FtpSession& s, const QString& path, const FtpSeen& seen, const QString& what) {
    if (seen.kind == FtpSeen::Absent || seen.kind == FtpSeen::Folder) return true;
    FtpOutcome removed;
    switch (Delete(s, path, removed)) {
        case Answer::Done: return true;
        case Answer::Refused:
            if (seen.kind == FtpSeen::Unknown) return true;
            Recovered(s, what + QStringLiteral(" could not be removed: ") + path +
                             QStringLiteral(" (") + QString::fromUtf8(s.lastReply) +
                             QLatin1Char(')'));
            return false;
        case Answer::NotDone:
        case Answer::Unknown: return false;
    }
    return false;
}

// The put-back of an entry's earlier file; false while it stays aside, with reason set. An aside
// name that no look could see (a server that hides names starting with a dot, and answers neither
// MLST nor SIZE) is renamed all the same: the server's answer to RNFR tells whether it is there.
bool PutBack(FtpSession& s, FtpJournalEntry& e, const FtpSeen& aside, const FtpSeen& final,
             RepairTime when, QString& reason) {
    if (aside.kind == FtpSeen::Absent) return true;  // never set aside, or back already
    if (aside.kind != FtpSeen::Unknown && !aside.Holds(e.earlierSize)) {
        // Someone else's file under the aside name: it is not the earlier one.
        Recovered(s, QStringLiteral("Left as it is, not set aside by this program: ") +
                         Sized(e.aside, aside.size));
        return true;
    }
    if (final.kind == FtpSeen::Unknown) {
        reason = QStringLiteral("what stands under ") + e.final + QStringLiteral(" cannot be told");
        return false;
    }
    // The live file never moved.
    if (e.step == FtpStep::SettingAside && final.Holds(e.earlierSize) &&
        aside.kind != FtpSeen::File) {
        return true;
    }
    // The new file of a set that failed may hold the name: the earlier one takes it back.
    const bool ours =
        final.kind == FtpSeen::File && final.size == e.newSize && e.step != FtpStep::SettingAside;
    if (final.kind != FtpSeen::Absent && !ours) {
        Recovered(s, QStringLiteral("The earlier file stays under ") + e.aside +
                         QStringLiteral(": another file now holds its name, ") +
                         (final.kind == FtpSeen::File ? Sized(e.final, final.size) : e.final));
        return true;
    }
    FtpOutcome back;
    Answer answer = Rename(s, e.aside, e.final, back);
    const FtpExchange* from = s.ExchangeOf(Command("RNFR", e.aside));
    const bool asideRefused = answer == Answer::Refused && from != nullptr &&
                              !from->codes.isEmpty() && from->codes.last() >= 500;
    if (answer == Answer::Refused && !asideRefused && ours) {
        // A server that will not rename onto a file: the new one goes first.
        FtpOutcome removed;
        if (Delete(s, e.final, removed) != Answer::Done) {
            reason = ReplyOf(s, removed);
            return false;
        }
        answer = Rename(s, e.aside, e.final, back);
    }
    if (answer == Answer::Unknown) {
        s.Drop();
        const std::vector<FtpSeen> seen = Look(s, FolderOf(e.final), {e.final, e.aside});
        if (seen[0].Holds(e.earlierSize) && seen[1].kind != FtpSeen::File) answer = Answer::Done;
    }
    if (asideRefused && aside.kind == FtpSeen::Unknown) {
        Recovered(s, QStringLiteral("Nothing to put back, the server has no file under ") +
                         e.aside + QStringLiteral(" (") + QString::fromUtf8(from->reply) +
                         QLatin1Char(')'));
        return true;
    }
    if (answer != Answer::Done) {
        reason = ReplyOf(s, back);
        return false;
    }
    if (when == RepairTime::AtOnce) {
        Recovered(s, QStringLiteral("The earlier file is back under its name: ") + e.final);
    } else {
        Recovered(s, (when == RepairTime::Retry ? QStringLiteral("Put back by a retry: ")
                                                : QStringLiteral("Put back at the start of this "
                                                                 "session: ")) +
                         e.aside + QStringLiteral(" is again ") + e.final);
    }
    return true;
}

enum class Repair { Done, Left, Unreachable };

// unreachable: why, when the server could not be reached.
Repair RepairEntry(FtpSession& s, FtpJournalEntry e, RepairTime when, QString& unreachable) {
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

    if (!e.temporary.isEmpty() &&
        RemoveFile(s, e.temporary, temporary, QStringLiteral("The temporary file"))) {
        if (IsLater(when) && temporary.kind == FtpSeen::File) {
            Recovered(s,
                      QStringLiteral("Removed a leftover of an earlier session: ") + e.temporary);
        }
        e.temporary.clear();
    }

    bool settled = true;
    if (e.step == FtpStep::Kept) {
        // The set is in place: an aside copy left of it is no use any more.
        if (!e.aside.isEmpty() && aside.kind != FtpSeen::Unknown && !aside.Holds(e.earlierSize)) {
            e.aside.clear();
        } else if (!e.aside.isEmpty()) {
            settled = RemoveFile(s, e.aside, aside, QStringLiteral("The earlier file set aside"));
            if (settled && IsLater(when) && aside.kind == FtpSeen::File) {
                Recovered(s,
                          QStringLiteral("Removed a leftover of an earlier session: ") + e.aside);
            }
        }
    } else if (e.PutsBack()) {
        QString reason;
        settled = PutBack(s, e, aside, final, when, reason);
        if (!settled) TellAside(s, {e}, reason);
    } else if (e.step == FtpStep::Placing || e.step == FtpStep::Placed) {
        // A set that failed had put this file under a name that was free: the name is freed
        // again, once; a file of another size there is not this one.
        if (e.earlierSize == kNoEarlierFile && e.temporary.isEmpty() && final.Holds(e.newSize)) {
            FtpOutcome removed;
            if (Delete(s, e.final, removed) == Answer::Done) {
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
    }
    if (settled && e.temporary.isEmpty()) {
        s.Forget(e);
        return Repair::Done;
    }
    s.Note({e});
    return Repair::Left;
}

}  // namespace

namespace {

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

void RepairEntries(FtpSession& s, const std::vector<FtpJournalEntry>& entries, RepairTime when) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (IsLater(when) && s.cancel && !s.tidying) return;
        QString unreachable;
        if (RepairEntry(s, entries[i], when, unreachable) == Repair::Unreachable) {
            TellAside(s,
                      std::vector<FtpJournalEntry>(entries.begin() + qsizetype(i), entries.end()),
                      unreachable);
            return;
        }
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
