// The replacement of ftp_replacement.h. The server is taken to refuse renames only when it refuses
// to rename the set's first temporary file onto a name that is free, or to set aside a live file
// and to rename that temporary file as well; it is taken to refuse names starting with a dot only
// when it refuses such a name itself. Nothing else decides either.
#include "platform/net/ftp_replacement.h"

#include <algorithm>

#include "platform/net/ftp_look.h"
#include "platform/net/ftp_repair.h"
#include "platform/net/ftp_steps.h"

namespace Net {

namespace {

// How many aside names are tried when the earlier ones are taken by files the server keeps.
constexpr int kAsideNames = 5;

QString BareName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

QString Prefixed(const QString& finalPath, const QString& suffix, bool plain) {
    return FolderOf(finalPath) + QLatin1Char('/') + (plain ? QString() : QStringLiteral(".")) +
           BareName(finalPath) + suffix;
}

void AnnounceRefusal(FtpSession& s, const QString& refusal) {
    s.Post([refusal](FtpClient* owner) { emit owner->OnRenameRefused(refusal); });
}

void AnnouncePlainNames(FtpSession& s, const QString& refusal) {
    Recovered(s, QStringLiteral("The server refuses names starting with a dot (") + refusal +
                     QStringLiteral("): temporary and aside names go without it"));
}

// The file goes under its final name. existed: a live file stood there, which a failed store
// leaves cut unless the server refused the store before opening it.
FtpOutcome StoreInPlace(FtpSession& s, const FtpUpload& upload, bool existed) {
    const FtpOutcome stored = upload.store(upload.final);
    if (stored.code == FtpResult::Ok) return stored;
    // The library stores from within the file's folder, under its bare name.
    const FtpExchange* store = s.ExchangeOf(Command("STOR", BareName(upload.final)));
    const bool opened = store != nullptr && (store->codes.isEmpty() ||
                                             std::any_of(store->codes.begin(), store->codes.end(),
                                                         [](int c) { return c < 200; }));
    if (!opened) return stored;
    if (!existed) {
        // A cut file under a name that was free: nothing had it, nothing keeps it.
        const TidyScope tidy(s);
        FtpOutcome removed;
        Delete(s, upload.final, removed);
        return stored;
    }
    return {FtpResult::LiveFileDamaged,
            QStringLiteral("The server refuses renames, so the live file was written over in "
                           "place, and that failed: it is now incomplete: ") +
                upload.final + QStringLiteral(" (") + stored.description + QLatin1Char(')')};
}

// Removes a temporary file that will not take its place; its entry goes once it is gone.
void RemoveStaged(FtpSession& s, const FtpJournalEntry& entry) {
    const TidyScope tidy(s);
    RepairEntries(s, {entry}, RepairTime::AtOnce);
}

// One file of a set taking its place.
class Placement {
public:
    enum Result { Placed, RenamesRefused, Failed };

    Placement(FtpSession& s, FtpJournalEntry& e, FtpManners& manners)
        : s_(s), e_(e), manners_(manners), folder_(FolderOf(e.final)) {}

    // last: the last file of the set, which the server may replace at once. first: the first,
    // whose refusals tell whether the server renames at all.
    Result Run(bool last, bool first) {
        if (last) {
            const Result direct = Direct(kEarlierReplaced);
            if (direct != Failed || answer_ != Answer::Refused) return direct;
        }
        QStringList names{e_.final};
        for (int i = 0; i < kAsideNames; ++i) names << AsidePath(e_.final, i, manners_.plainNames);
        const std::vector<FtpSeen> seen = Look(s_, folder_, names);
        const FtpSeen& final = seen.front();
        if (final.kind == FtpSeen::Absent) return last ? RefusedOntoFreeName(first) : Free(first);
        if (final.kind == FtpSeen::Folder) {
            return Fail({kPlacementRefused,
                         QStringLiteral("A folder stands under the final name: ") + e_.final});
        }
        if (final.kind == FtpSeen::Unknown) {
            if (!last) return Direct(kEarlierReplaced);
            return Fail({kPlacementRefused, QStringLiteral("The server refused the rename onto ") +
                                                e_.final + QStringLiteral(" (") + reply_ +
                                                QStringLiteral("), and what stands there cannot "
                                                               "be told: nothing moved")});
        }
        return SetAside(seen, first);
    }

    const FtpOutcome& Outcome() const { return outcome_; }
    const QString& Refusal() const { return refusal_; }

private:
    Result Fail(const FtpOutcome& outcome) {
        outcome_ = outcome;
        return Failed;
    }

    // The temporary file takes the final name at once. earlier: what the entry says stood there.
    Result Direct(qint64 earlier) {
        e_.earlierSize = earlier;
        e_.step = FtpStep::Placing;
        s_.Note({e_});
        FtpOutcome renamed;
        answer_ = Rename(s_, e_.temporary, e_.final, renamed);
        reply_ = QString::fromUtf8(s_.lastReply);
        if (answer_ == Answer::Done) return Done();
        if (answer_ == Answer::Unknown) {
            if (RenameWasDone()) return Done();
            // Done or not, no look could tell: the entry says it may have been.
            return Fail(renamed);
        }
        // Not done: the entry keeps no earlier file, which the look that follows may find.
        e_.earlierSize = kNoEarlierFile;
        e_.step = FtpStep::Sending;
        s_.Note({e_});
        return Fail(renamed);
    }

    Result Done() {
        e_.step = FtpStep::Placed;
        s_.Note({e_});
        return Placed;
    }

    // The final name is free: the temporary file takes it.
    Result Free(bool first) {
        const Result direct = Direct(kNoEarlierFile);
        if (direct != Failed || answer_ != Answer::Refused) return direct;
        return RefusedOntoFreeName(first);
    }

    Result RefusedOntoFreeName(bool first) {
        if (!first || IsFolder(s_, e_.final)) {
            return Fail({kPlacementRefused, QStringLiteral("The server refused the rename onto ") +
                                                e_.final + QStringLiteral(" (") + reply_ +
                                                QLatin1Char(')')});
        }
        refusal_ = reply_;
        return RenamesRefused;
    }

    // The first aside name that is free; one that a file takes is passed over, and told when no
    // entry of the journal has it: this program did not set it aside.
    bool ChooseAside(const std::vector<FtpSeen>& seen) {
        std::vector<FtpJournalEntry> known;
        if (s_.journal != nullptr) known = s_.journal->Entries(s_.serverKey);
        for (int i = 0; i < kAsideNames; ++i) {
            const QString name = AsidePath(e_.final, i, manners_.plainNames);
            const FtpSeen& at = seen[size_t(i) + 1];
            if (at.kind == FtpSeen::Absent) {
                e_.aside = name;
                return true;
            }
            const bool ours = std::any_of(known.begin(), known.end(), [&name](const auto& k) {
                return k.aside == name || k.temporary == name;
            });
            if (at.kind == FtpSeen::File && !ours) {
                Recovered(s_, QStringLiteral("Left as it is, not set aside by this program: ") +
                                  name + QStringLiteral(" (") + QString::number(at.size) +
                                  QStringLiteral(" bytes)"));
            }
        }
        return false;
    }

    Result SetAside(const std::vector<FtpSeen>& seen, bool first) {
        if (!ChooseAside(seen)) {
            // A server that shows no aside name, nor answers for it, gets the file at once: what
            // it replaces cannot be put back then, but nothing else is overwritten.
            const bool unseen = std::any_of(seen.begin() + 1, seen.end(), [](const FtpSeen& at) {
                return at.kind == FtpSeen::Unknown;
            });
            if (unseen) return Direct(kEarlierReplaced);
            return Fail({kPlacementRefused,
                         QStringLiteral("No free name to set the live file aside: ") + e_.final});
        }
        e_.earlierSize = seen.front().size;
        e_.step = FtpStep::SettingAside;
        s_.Note({e_});
        FtpOutcome moved;
        const Answer answer = Rename(s_, e_.final, e_.aside, moved);
        if (answer == Answer::Refused) return AsideRefused(moved, first);
        if (answer == Answer::NotDone) return NotSetAside(moved);
        if (answer == Answer::Unknown) {
            const TidyScope tidy(s_);
            s_.Drop();
            const std::vector<FtpSeen> after = Look(s_, folder_, {e_.final, e_.aside});
            if (after[0].kind == FtpSeen::File && after[1].kind == FtpSeen::Absent) {
                return NotSetAside(moved);
            }
            // Aside, or not to be told: the rollback that follows a failure settles it.
            if (after[0].kind != FtpSeen::Absent || !after[1].Holds(e_.earlierSize)) {
                return Fail(moved);
            }
        }
        e_.step = FtpStep::Placing;
        s_.Note({e_});
        FtpOutcome renamed;
        const Answer placed = Rename(s_, e_.temporary, e_.final, renamed);
        if (placed == Answer::Done) return Done();
        if (placed == Answer::Unknown && RenameWasDone()) return Done();
        return Fail(renamed);
    }

    Result NotSetAside(const FtpOutcome& moved) {
        e_.aside.clear();
        e_.earlierSize = kNoEarlierFile;
        e_.step = FtpStep::Sending;
        s_.Note({e_});
        return Fail(moved);
    }

    // The live file will not move under the aside name.
    Result AsideRefused(const FtpOutcome& moved, bool first) {
        const QString reply = QString::fromUtf8(s_.lastReply);
        const QString refused = NameRefusal(s_, Command("RNTO", e_.aside));
        if (!manners_.plainNames && !refused.isEmpty()) {
            // The aside name itself may be what the server refuses: one without a dot is tried.
            manners_.plainNames = true;
            NotSetAside(moved);
            QStringList names{e_.final};
            for (int i = 0; i < kAsideNames; ++i) names << AsidePath(e_.final, i, true);
            const Result again = SetAside(Look(s_, folder_, names), first);
            if (again == Placed) AnnouncePlainNames(s_, refused);
            if (again != Placed && again != RenamesRefused) manners_.plainNames = false;
            return again;
        }
        const QString aside = e_.aside;
        NotSetAside(moved);
        // Would the server rename the upload at all? Tried onto the free aside name.
        FtpOutcome probed;
        switch (Rename(s_, e_.temporary, aside, probed)) {
            case Answer::Refused:
                if (!first) return Fail(moved);
                refusal_ = QString::fromUtf8(s_.lastReply);
                return RenamesRefused;
            case Answer::Done:
                // The upload now stands under the aside name, where it is removed.
                e_.temporary = aside;
                s_.Note({e_});
                return Fail({kPlacementRefused,
                             QStringLiteral("The server refused to set the live file aside: ") +
                                 e_.final + QStringLiteral(" (") + reply + QLatin1Char(')')});
            case Answer::NotDone:
            case Answer::Unknown: break;
        }
        return Fail(probed);
    }

    // After a rename of the upload onto its final name went unanswered: a look on a new connection
    // tells whether the server did it.
    bool RenameWasDone() {
        const TidyScope tidy(s_);
        s_.Drop();
        const std::vector<FtpSeen> seen = Look(s_, folder_, {e_.final, e_.temporary});
        if (!seen[0].Holds(e_.newSize) || seen[1].kind != FtpSeen::Absent) return false;
        Recovered(s_, QStringLiteral("The rename onto ") + e_.final +
                          QStringLiteral(" was done, though its answer never came"));
        return true;
    }

    FtpSession& s_;
    FtpJournalEntry& e_;
    FtpManners& manners_;
    const QString folder_;
    FtpOutcome outcome_;
    Answer answer_ = Answer::NotDone;
    QString reply_;
    QString refusal_;
};

}  // namespace

QString TemporaryPath(const QString& finalPath, bool plain) {
    return Prefixed(finalPath, QStringLiteral(".part"), plain);
}

QString AsidePath(const QString& finalPath, int index, bool plain) {
    return Prefixed(finalPath,
                    QStringLiteral(".old") +
                        (index > 0 ? QLatin1Char('.') + QString::number(index) : QString()),
                    plain);
}

FtpOutcome Stage(FtpSession& s, const FtpUpload& upload, FtpManners& manners,
                 FtpJournalEntry& entry) {
    entry.final = upload.final;
    entry.newSize = upload.size;
    entry.aside.clear();
    entry.earlierSize = kNoEarlierFile;
    entry.step = FtpStep::Sending;
    entry.temporary = TemporaryPath(upload.final, manners.plainNames);
    // What earlier sets left of this name, but an earlier file to put back or the aside copy of a
    // set in place, is the name's no more: its temporary name is this upload's now.
    std::vector<FtpJournalEntry> superseded;
    if (s.journal != nullptr) {
        for (const FtpJournalEntry& e : s.journal->Entries(s.serverKey)) {
            if (e.final == entry.final && !e.PutsBack() && e.step != FtpStep::Kept) {
                superseded.push_back(e);
            }
        }
    }
    s.Note({entry}, superseded);
    const FtpOutcome stored = upload.store(entry.temporary);
    if (stored.code == FtpResult::Ok) return stored;
    // The library stores from within the file's folder, under its bare name.
    const QString refused =
        manners.plainNames ? QString() : NameRefusal(s, Command("STOR", BareName(entry.temporary)));
    RemoveStaged(s, entry);
    if (refused.isEmpty()) return stored;
    // The temporary name itself may be what the server refuses: one without a dot is tried, and
    // a refusal of that one too leaves the first refusal standing.
    entry.temporary = TemporaryPath(upload.final, true);
    s.Note({entry});
    const FtpOutcome again = upload.store(entry.temporary);
    if (again.code != FtpResult::Ok) {
        RemoveStaged(s, entry);
        return stored;
    }
    manners.plainNames = true;
    AnnouncePlainNames(s, refused);
    return again;
}

FtpOutcome PlaceSet(FtpSession& s, std::vector<FtpJournalEntry>& staged,
                    const std::vector<FtpUpload>& uploads, FtpManners& manners) {
    for (size_t k = 0; k < staged.size(); ++k) {
        Placement placement(s, staged[k], manners);
        const Placement::Result result = placement.Run(k + 1 == staged.size(), k == 0);
        if (result == Placement::Placed) continue;
        if (result == Placement::RenamesRefused) {
            manners.renamesRefused = true;
            AnnounceRefusal(s, placement.Refusal());
            Discard(s, staged);
            for (const FtpUpload& upload : uploads) {
                const std::vector<FtpSeen> seen = Look(s, FolderOf(upload.final), {upload.final});
                const FtpOutcome stored =
                    StoreInPlace(s, upload, seen.front().kind != FtpSeen::Absent);
                if (stored.code != FtpResult::Ok) return stored;
            }
            return {};
        }
        // What the set replaced goes back, the last touched first; the rest is only removed.
        const TidyScope tidy(s);
        std::vector<FtpJournalEntry> back(staged.begin(), staged.begin() + qsizetype(k) + 1);
        std::reverse(back.begin(), back.end());
        back.insert(back.end(), staged.begin() + qsizetype(k) + 1, staged.end());
        RepairEntries(s, back, RepairTime::AtOnce);
        return placement.Outcome();
    }
    for (FtpJournalEntry& e : staged) e.step = FtpStep::Kept;
    s.Note(staged);
    const TidyScope tidy(s);
    RepairEntries(s, staged, RepairTime::AtOnce);
    return {};
}

void Discard(FtpSession& s, const std::vector<FtpJournalEntry>& staged) {
    const TidyScope tidy(s);
    RepairEntries(s, staged, RepairTime::AtOnce);
}

FtpOutcome UploadInPlace(FtpSession& s, const FtpUpload& upload) {
    const std::vector<FtpSeen> seen = Look(s, FolderOf(upload.final), {upload.final});
    return StoreInPlace(s, upload, seen.front().kind != FtpSeen::Absent);
}

}  // namespace Net
