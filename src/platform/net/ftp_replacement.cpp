// The replacement of ftp_replacement.h, reading each answer as FTP's standards mean it. The server
// is taken to refuse renames only when it answered 350 to RNFR of the set's first temporary file
// and then refused to rename it onto a name that is free; a refused RNFR says that its file is not
// there, nothing more. It is taken to refuse names starting with a dot only from a 553, or from a
// 550 to the STOR of such a name that a store under the name without its dot then passes; a
// refused rename onto an aside name that may be taken tries the next one. Nothing else decides
// either, and both are decided again on each connection.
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

QString ReplyTo(const FtpSession& s, const QByteArray& command) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    return exchange != nullptr ? QString::fromUtf8(exchange->reply) : QString();
}

// What the server shows under path, where a file of size bytes was just stored: a failure unless
// it holds that size; where it tells nothing, the store's own answer stands, but a cancel that
// stopped the look still stops the operation. held: the size seen.
FtpOutcome Verify(FtpSession& s, const QString& path, qint64 size, qint64& held) {
    held = -1;
    FtpOutcome failure;
    const FtpSeen seen = Look(s, FolderOf(path), {path}, &failure).front();
    if (failure.code == FtpResult::Cancelled) return failure;
    if (seen.kind == FtpSeen::Unknown || (seen.kind == FtpSeen::File && seen.size < 0)) return {};
    if (seen.kind == FtpSeen::File) held = seen.size;
    if (seen.Holds(size)) return {};
    if (seen.kind == FtpSeen::File) {
        return {FtpResult::UploadCut,
                QStringLiteral("The server holds ") + QString::number(seen.size) +
                    QStringLiteral(" of the ") + QString::number(size) +
                    QStringLiteral(" bytes sent under ") + path +
                    QStringLiteral(", though it answered the store as whole")};
    }
    return {FtpResult::UploadMissing,
            QStringLiteral("Just sent, the file is not on the server: ") + SeenText(path, seen)};
}

// The file goes under its final name. existed: a live file stood there, which a failed store
// leaves cut unless the server refused the store before opening it.
FtpOutcome StoreInPlace(FtpSession& s, const FtpUpload& upload, bool existed, qint64& held) {
    held = -1;
    FtpOutcome stored = upload.store(upload.final);
    bool opened = true;
    if (stored.code == FtpResult::Ok) {
        stored = Verify(s, upload.final, upload.size, held);
        if (stored.code != FtpResult::UploadCut) return stored;
    } else {
        // The library stores from within the file's folder, under its bare name.
        const FtpExchange* store = s.ExchangeOf(Command("STOR", BareName(upload.final)));
        opened = store != nullptr &&
                 (store->codes.isEmpty() || std::any_of(store->codes.begin(), store->codes.end(),
                                                        [](int c) { return c < 200; }));
    }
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

    Placement(FtpSession& s, FtpJournalEntry& e, FtpManners& manners, bool last, bool first)
        : s_(s), e_(e), manners_(manners), folder_(FolderOf(e.final)), last_(last), first_(first) {}

    // last: the last file of the set, which the server may replace at once. first: the first,
    // whose refusals tell whether the server renames at all.
    Result Run() {
        if (last_) {
            const Result direct = Direct(kEarlierReplaced);
            if (direct != Failed || answer_ != Answer::Refused) return direct;
        }
        const std::vector<FtpSeen> seen = LookAt(manners_.plainNames);
        switch (seen.front().kind) {
            case FtpSeen::Absent: return OntoFreeName();
            case FtpSeen::Folder:
                return Fail({kPlacementRefused,
                             QStringLiteral("A folder stands under the final name: ") + e_.final});
            case FtpSeen::File:
            case FtpSeen::Unknown: break;
        }
        // A live file, or a name the server does not describe: it goes aside on the word of the
        // server's answers to the renames.
        return SetAside(seen);
    }

    const FtpOutcome& Outcome() const { return outcome_; }
    const QString& Refusal() const { return refusal_; }

private:
    Result Fail(const FtpOutcome& outcome) {
        outcome_ = outcome;
        return Failed;
    }

    // The final name and its aside names, as a look sees them.
    std::vector<FtpSeen> LookAt(bool plain) {
        QStringList names{e_.final};
        for (int i = 0; i < kAsideNames; ++i) names << AsidePath(e_.final, i, plain);
        return Look(s_, folder_, names);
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
        if (answer_ == Answer::Missing) return Missing();
        return Fail(renamed);
    }

    Result Done() {
        e_.step = FtpStep::Placed;
        // The server said that the temporary file took the final name: nothing is left under it.
        e_.temporary.clear();
        s_.Note({e_});
        return Placed;
    }

    // RNFR of the temporary file was refused: the server does not hold it any more, and nothing
    // of the set takes its place.
    // A server that holds the file whole and will not rename it (an account without the right to
    // rename) answers RNFR as one that lost it does: where nothing was set aside yet, a look tells
    // the two apart, and the set's first file refused so tells that the server refuses renames.
    Result Missing() {
        const QString reply = ReplyTo(s_, Command("RNFR", e_.temporary));
        if (!e_.asideDone && Look(s_, folder_, {e_.temporary}).front().Holds(e_.newSize)) {
            if (first_) {
                refusal_ = reply;
                return RenamesRefused;
            }
            return Fail(
                {kPlacementRefused, QStringLiteral("The server refused to rename ") + e_.temporary +
                                        QStringLiteral(", which it holds whole: ") + reply});
        }
        return Fail({FtpResult::UploadMissing,
                     QStringLiteral("The file sent is missing on the server, by its answer to "
                                    "RNFR ") +
                         e_.temporary + QStringLiteral(": ") + reply});
    }

    // The final name is free: the temporary file takes it, unless the server has refused that
    // already (the last file's rename, tried first).
    Result OntoFreeName() {
        if (!last_) {
            const Result direct = Direct(kNoEarlierFile);
            if (direct != Failed || answer_ != Answer::Refused) return direct;
        }
        return RefusedOntoFreeName();
    }

    // RNFR of the temporary file was answered 350, and its RNTO onto a free name refused.
    Result RefusedOntoFreeName() {
        if (!first_ || IsFolder(s_, e_.final)) {
            return Fail({kPlacementRefused, QStringLiteral("The server refused the rename onto ") +
                                                e_.final + QStringLiteral(" (") + reply_ +
                                                QLatin1Char(')')});
        }
        refusal_ = reply_;
        return RenamesRefused;
    }

    // A file under an aside name is passed over, and told when no entry of the journal has it:
    // this program did not set it aside.
    void PassOver(const QString& name, const FtpSeen& at) {
        if (at.kind != FtpSeen::File) return;
        std::vector<FtpJournalEntry> known;
        if (s_.journal != nullptr) known = s_.journal->Entries(s_.serverKey);
        const bool ours = std::any_of(known.begin(), known.end(), [&name](const auto& k) {
            return k.aside == name || k.temporary == name;
        });
        if (ours) return;
        Recovered(s_, QStringLiteral("Left as it is, not set aside by this program: ") + name +
                          QStringLiteral(" (") + QString::number(at.size) +
                          QStringLiteral(" bytes)"));
    }

    // The live file goes under the first aside name the server takes; seen: the final name, then
    // the aside names, as a look saw them.
    Result SetAside(const std::vector<FtpSeen>& seen) {
        const FtpSeen live = seen.front();
        QString refusals;
        for (int i = 0; i < kAsideNames; ++i) {
            const QString name = AsidePath(e_.final, i, manners_.plainNames);
            const FtpSeen& at = seen[size_t(i) + 1];
            if (at.kind == FtpSeen::File || at.kind == FtpSeen::Folder) {
                PassOver(name, at);
                continue;
            }
            e_.aside = name;
            e_.earlierSize = live.kind == FtpSeen::File ? live.size : kEarlierSizeUnknown;
            e_.asideDone = false;
            e_.step = FtpStep::SettingAside;
            s_.Note({e_});
            FtpOutcome moved;
            switch (Rename(s_, e_.final, name, moved)) {
                case Answer::Done: return PlaceAfterSetAside();
                case Answer::Missing: {
                    const QString reply = ReplyTo(s_, Command("RNFR", e_.final));
                    NotSetAside();
                    // The server's word that nothing stands under the final name, where no look
                    // could tell; a live file that a look saw is one it will not rename: would it
                    // rename the upload at all? Tried onto the free aside name.
                    if (live.kind == FtpSeen::Unknown) return OntoFreeName();
                    if (at.kind == FtpSeen::Absent) return RefusedOntoFreeAside(name, reply, moved);
                    return Fail({kPlacementRefused,
                                 QStringLiteral("The server refused to set the live file aside: "
                                                "RNFR ") +
                                     e_.final + QStringLiteral(" was answered ") + reply});
                }
                case Answer::Refused: {
                    const QString refused = NameRefusal(s_, Command("RNTO", name));
                    const QString reply = ReplyTo(s_, Command("RNTO", name));
                    NotSetAside();
                    if (!refused.isEmpty() && !manners_.plainNames) return PlainAsides(refused);
                    if (at.kind == FtpSeen::Absent) return RefusedOntoFreeAside(name, reply, moved);
                    // The name may be taken by a file the server will not rename onto: the next.
                    refusals = reply;
                    continue;
                }
                case Answer::NotDone: NotSetAside(); return Fail(moved);
                case Answer::Unknown: return SetAsideUnanswered(moved);
            }
        }
        return Fail(
            {kPlacementRefused,
             QStringLiteral("No free name to set the live file aside: ") + e_.final +
                 (refusals.isEmpty() ? QString()
                                     : QStringLiteral(" (") + refusals + QLatin1Char(')'))});
    }

    // The live file is aside, by the server's word: the temporary file takes its name.
    Result PlaceAfterSetAside() {
        e_.asideDone = true;
        e_.step = FtpStep::Placing;
        s_.Note({e_});
        FtpOutcome renamed;
        switch (Rename(s_, e_.temporary, e_.final, renamed)) {
            case Answer::Done: return Done();
            case Answer::Unknown:
                if (RenameWasDone()) return Done();
                return Fail(renamed);
            case Answer::Missing: return Missing();
            case Answer::Refused:
            case Answer::NotDone: break;
        }
        return Fail(renamed);
    }

    void NotSetAside() {
        e_.aside.clear();
        e_.earlierSize = kNoEarlierFile;
        e_.asideDone = false;
        e_.step = FtpStep::Sending;
        s_.Note({e_});
    }

    // The server refused the aside name as a name starting with a dot: the names without it.
    Result PlainAsides(const QString& refused) {
        manners_.plainNames = true;
        const Result again = SetAside(LookAt(true));
        if (again == Placed) AnnouncePlainNames(s_, refused);
        if (again != Placed && again != RenamesRefused) manners_.plainNames = false;
        return again;
    }

    // The live file will not move under an aside name that is free: would the server rename the
    // upload at all? Tried onto that name.
    Result RefusedOntoFreeAside(const QString& name, const QString& reply,
                                const FtpOutcome& moved) {
        FtpOutcome probed;
        switch (Rename(s_, e_.temporary, name, probed)) {
            case Answer::Refused:
                if (!first_) return Fail(moved);
                refusal_ = QString::fromUtf8(s_.lastReply);
                return RenamesRefused;
            case Answer::Done:
                // The upload now stands under the aside name, where it is removed.
                e_.temporary = name;
                s_.Note({e_});
                return Fail({kPlacementRefused,
                             QStringLiteral("The server refused to set the live file aside: ") +
                                 e_.final + QStringLiteral(" (") + reply + QLatin1Char(')')});
            case Answer::Missing: return Missing();
            case Answer::NotDone:
            case Answer::Unknown: break;
        }
        return Fail(probed);
    }

    // The rename of the live file went unanswered: a look on a new connection tells where it is.
    Result SetAsideUnanswered(const FtpOutcome& moved) {
        const TidyScope tidy(s_);
        s_.Drop();
        const std::vector<FtpSeen> after = Look(s_, folder_, {e_.final, e_.aside});
        if (after[0].kind == FtpSeen::File && after[1].kind == FtpSeen::Absent) {
            NotSetAside();
            return Fail(moved);
        }
        // Aside, or not to be told: the rollback that follows a failure settles it.
        if (after[0].kind != FtpSeen::Absent || !after[1].Holds(e_.earlierSize)) return Fail(moved);
        return PlaceAfterSetAside();
    }

    // After a rename of the upload onto its final name went unanswered: a look on a new connection
    // tells whether the server did it. The new file's size under the final name proves it where
    // nothing stood there before the rename; else only the temporary name seen free does.
    bool RenameWasDone() {
        const TidyScope tidy(s_);
        s_.Drop();
        const std::vector<FtpSeen> seen = Look(s_, folder_, {e_.final, e_.temporary});
        if (!seen[0].Holds(e_.newSize) || seen[1].kind == FtpSeen::File) return false;
        const bool wasFree = e_.asideDone || e_.earlierSize == kNoEarlierFile;
        if (seen[1].kind != FtpSeen::Absent && !wasFree) return false;
        Recovered(s_, QStringLiteral("The rename onto ") + e_.final +
                          QStringLiteral(" was done, though its answer never came"));
        return true;
    }

    FtpSession& s_;
    FtpJournalEntry& e_;
    FtpManners& manners_;
    const QString folder_;
    const bool last_;
    const bool first_;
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
                 FtpJournalEntry& entry, qint64& held) {
    held = -1;
    entry.final = upload.final;
    entry.newSize = upload.size;
    entry.aside.clear();
    entry.earlierSize = kNoEarlierFile;
    entry.asideDone = false;
    entry.step = FtpStep::Sending;
    entry.temporary = TemporaryPath(upload.final, manners.plainNames);
    // What earlier sets left of this name under its temporary name, or a new file of theirs under
    // the final name, is this upload's to replace; an earlier file to put back, the aside copy of a
    // set in place and a leftover under another name stay theirs.
    std::vector<FtpJournalEntry> superseded;
    if (s.journal != nullptr) {
        for (const FtpJournalEntry& e : s.journal->Entries(s.serverKey)) {
            if (e.final == entry.final && !e.PutsBack() && e.step != FtpStep::Kept &&
                (e.temporary.isEmpty() || e.temporary == entry.temporary)) {
                superseded.push_back(e);
                Recovered(s, QStringLiteral("The new upload of ") + entry.final +
                                 QStringLiteral(" takes over what an earlier session left under ") +
                                 (e.temporary.isEmpty() ? entry.final : e.temporary));
            }
        }
    }
    s.Note({entry}, superseded);
    const FtpOutcome stored = upload.store(entry.temporary);
    if (stored.code != FtpResult::Ok) {
        // The library stores from within the file's folder, under its bare name.
        const QString refused =
            manners.plainNames ? QString()
                               : NameRefusal(s, Command("STOR", BareName(entry.temporary)), true);
        RemoveStaged(s, entry);
        if (refused.isEmpty()) return stored;
        // The temporary name itself may be what the server refuses: one without a dot is tried,
        // and a refusal of that one too leaves the first refusal standing.
        entry.temporary = TemporaryPath(upload.final, true);
        s.Note({entry});
        const FtpOutcome again = upload.store(entry.temporary);
        if (again.code != FtpResult::Ok) {
            RemoveStaged(s, entry);
            return stored;
        }
        manners.plainNames = true;
        AnnouncePlainNames(s, refused);
    }
    const FtpOutcome checked = Verify(s, entry.temporary, upload.size, held);
    if (checked.code != FtpResult::Ok) RemoveStaged(s, entry);
    return checked;
}

FtpOutcome PlaceSet(FtpSession& s, std::vector<FtpJournalEntry>& staged,
                    const std::vector<FtpUpload>& uploads, FtpManners& manners,
                    std::vector<FtpLeft>& left) {
    left.clear();
    for (size_t k = 0; k < staged.size(); ++k) {
        Placement placement(s, staged[k], manners, k + 1 == staged.size(), k == 0);
        const Placement::Result result = placement.Run();
        if (result == Placement::Placed) continue;
        if (result == Placement::RenamesRefused) {
            manners.renamesRefused = true;
            AnnounceRefusal(s, placement.Refusal());
            Discard(s, staged);
            for (size_t i = 0; i < uploads.size(); ++i) {
                const FtpUpload& upload = uploads[i];
                const std::vector<FtpSeen> seen = Look(s, FolderOf(upload.final), {upload.final});
                qint64 held = -1;
                const FtpOutcome stored =
                    StoreInPlace(s, upload, seen.front().kind != FtpSeen::Absent, held);
                if (stored.code == FtpResult::Ok) continue;
                // Those before it are in place; those after it were never sent.
                for (size_t j = 0; j < uploads.size(); ++j) {
                    FtpLeft::Live live = j < i ? FtpLeft::New : FtpLeft::Earlier;
                    if (j == i && stored.code == FtpResult::LiveFileDamaged) {
                        live = FtpLeft::Unknown;
                    }
                    left.push_back({live, uploads[j].final, {}});
                }
                return stored;
            }
            return {};
        }
        // What the set replaced goes back, the last touched first; the rest is only removed.
        const TidyScope tidy(s);
        std::vector<FtpJournalEntry> back(staged.begin(), staged.begin() + qsizetype(k) + 1);
        std::reverse(back.begin(), back.end());
        back.insert(back.end(), staged.begin() + qsizetype(k) + 1, staged.end());
        RepairEntries(s, back, RepairTime::AtOnce, &left);
        // Told in the order the files were sent.
        if (left.size() == back.size()) std::reverse(left.begin(), left.begin() + qsizetype(k) + 1);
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

FtpOutcome UploadInPlace(FtpSession& s, const FtpUpload& upload, qint64& held) {
    const std::vector<FtpSeen> seen = Look(s, FolderOf(upload.final), {upload.final});
    return StoreInPlace(s, upload, seen.front().kind != FtpSeen::Absent, held);
}

}  // namespace Net
