// The replacement of ftp_replacement.h, reading each answer as FTP's standards mean it. The server
// is taken to refuse renames only when it answered 350 to RNFR of the set's first temporary file
// and then refused to rename it onto a name that is free; a refused RNFR says that its file is not
// there, nothing more. It is taken to refuse names starting with a dot only from a 553, or from a
// 550 to the STOR of such a name that a store under the name without its dot then passes; a
// refused rename onto an aside name that may be taken tries the next one, and an aside name no
// look can see is asked about (RNFR) before a live file goes onto it: a server may replace what
// stands there. Nothing else decides either, and both are decided again on each connection.
#include "platform/ftp/ftp_replacement.h"

#include <algorithm>

#include "platform/ftp/ftp_look.h"
#include "platform/ftp/ftp_repair.h"
#include "platform/ftp/ftp_steps.h"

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
    s.Post([](FtpEvents* owner, const QString& refusal) { emit owner->OnRenameRefused(refusal); },
           refusal);
}

void AnnouncePlainNames(FtpSession& s, const QString& refusal) {
    Recovered(s, QStringLiteral("The server refuses names starting with a dot (") + refusal +
                     QStringLiteral("): temporary and aside names go without it"));
}

QString ReplyTo(const FtpSession& s, const QByteArray& command) {
    const FtpExchange* exchange = s.ExchangeOf(command);
    return exchange != nullptr ? QString::fromUtf8(exchange->reply) : QString();
}

// What a look shows under path, where a file was just stored; a look that failed tells nothing,
// but a cancel that stopped it stops the operation (failure).
FtpSeen LookAtStored(FtpSession& s, const QString& path, FtpOutcome& failure) {
    FtpOutcome lost;
    const FtpSeen seen = Look(s, FolderOf(path), {path}, &lost).front();
    if (lost.code == FtpResult::Cancelled) failure = lost;
    return seen;
}

// The file of size bytes just stored under path, as seen: whole, or a failure. Where no look told
// its size (no MLST or SIZE of it, no listing line naming it with one), it is read back first: a
// store's answer is no proof that the file is whole. where: the name's words in the line that says
// how the file was seen whole ("under its temporary name"). held: the size seen, -1 for none.
FtpOutcome Judged(FtpSession& s, const QString& path, qint64 size, FtpSeen seen,
                  const QString& where, qint64& held) {
    held = -1;
    QString refusal;
    if (!seen.Sized() && seen.kind != FtpSeen::Absent && seen.kind != FtpSeen::Folder) {
        FtpOutcome failure;
        seen = ReadBack(s, path, &refusal, &failure);
        if (failure.code != FtpResult::Ok) return failure;
    }
    if (seen.Sized()) held = seen.size;
    if (seen.Holds(size)) {
        Recovered(s, QStringLiteral("Seen whole ") + where + QStringLiteral(", ") +
                         WayText(seen.way) + QStringLiteral(": ") + SeenText(path, seen));
        return {};
    }
    if (seen.kind == FtpSeen::File) {
        return {FtpResult::UploadCut,
                (seen.way == FtpSeen::ReadBack ? QStringLiteral("The server sends back ")
                                               : QStringLiteral("The server holds ")) +
                    QString::number(seen.size) + QStringLiteral(" of the ") +
                    QString::number(size) + QStringLiteral(" bytes sent under ") + path +
                    QStringLiteral(", though it answered the store as whole")};
    }
    if (seen.kind == FtpSeen::Unknown) {
        return {FtpResult::UploadUnseen,
                QStringLiteral("Nothing tells whether the file sent is whole on the server: it "
                               "describes nothing under ") +
                    path +
                    QStringLiteral(" (no MLST or SIZE of it, no listing line naming it "
                                   "with a size), and would not send it back (") +
                    refusal + QLatin1Char(')')};
    }
    return {FtpResult::UploadMissing,
            QStringLiteral("Just sent, the file is not on the server: ") + SeenText(path, seen)};
}

// Looks at the file just stored under path, and judges it; id, when given, receives what the
// server's facts tell of it (FtpSeen::id).
FtpOutcome Verify(FtpSession& s, const QString& path, qint64 size, const QString& where,
                  qint64& held, QString* id = nullptr) {
    held = -1;
    FtpOutcome failure;
    const FtpSeen seen = LookAtStored(s, path, failure);
    if (failure.code != FtpResult::Ok) return failure;
    if (id != nullptr) *id = QString::fromUtf8(seen.id);
    return Judged(s, path, size, seen, where, held);
}

// Whether the failed store of a file to path may have made a file there: the server answered its
// STOR with a preliminary reply (it opened the file), or not at all. One refused outright, or never
// sent, made nothing.
bool StoreOpened(const FtpSession& s, const QString& path) {
    // The library stores from within the file's folder, under its bare name.
    const FtpExchange* store = s.ExchangeOf(Command("STOR", BareName(path)));
    return store != nullptr &&
           (store->codes.isEmpty() ||
            std::any_of(store->codes.begin(), store->codes.end(), [](int c) { return c < 200; }));
}

// The file goes under its final name. existed: a live file stood there, which a failed store
// leaves cut unless the server refused the store before opening it.
FtpOutcome StoreInPlace(FtpSession& s, const FtpUpload& upload, bool existed, qint64& held) {
    held = -1;
    FtpOutcome stored = upload.store(upload.final);
    if (stored.code == FtpResult::Ok) {
        stored = Verify(s, upload.final, upload.size, QStringLiteral("under its name"), held);
        if (stored.code != FtpResult::UploadCut) return stored;
    } else if (!StoreOpened(s, upload.final)) {
        return stored;
    }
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

// After a store that failed: the temporary file it may have made is removed; a store that the
// server refused outright made none, and its entry only goes.
void DropStaged(FtpSession& s, const FtpJournalEntry& entry) {
    if (StoreOpened(s, entry.temporary)) {
        RemoveStaged(s, entry);
    } else {
        FtpJournalEntry gone = entry;
        Enter(s, gone, FtpState::Gone);
    }
}

// A file just stored under a temporary name starting with a dot, which the server does not
// describe (it answers no MLST or SIZE of it, and its listing shows no such name): it goes under
// the name without the dot, where a look may tell its size before any live name is touched, and so
// do the connection's later uploads. A rename the server will not make leaves it where it is, to
// be read back there. seen: what a look shows where the file then stands.
FtpOutcome Describable(FtpSession& s, const FtpUpload& upload, FtpManners& manners,
                       FtpJournalEntry& entry, FtpSeen& seen) {
    const QString plain = TemporaryPath(upload.final, true, manners.mark);
    // Whatever becomes of the rename, the journal names both places the file may stand.
    entry.moving = plain;
    s.Note({entry});
    FtpOutcome moved;
    Turn turn = TurnOf(entry.step, Rename(s, entry.temporary, plain, moved));
    if (turn.then == Then::Ask) {
        // RNFR of the name it was under tells whether it moved.
        const TidyScope tidy(s);
        s.Drop();
        switch (Probe(s, entry.temporary)) {
            case Presence::Missing: turn = TurnOf(entry.step, Answer::Done); break;
            case Presence::There: turn = TurnOf(entry.step, Answer::NotDone); break;
            case Presence::Unknown: return moved;
        }
    }
    if (turn.then == Then::GoOn) entry.temporary = plain;
    entry.moving.clear();
    s.Note({entry});
    if (turn.then == Then::NotThere) {
        return {FtpResult::UploadMissing,
                QStringLiteral("The file sent is missing on the server, by its answer to RNFR ") +
                    entry.temporary + QStringLiteral(": ") +
                    ReplyTo(s, Command("RNFR", entry.temporary))};
    }
    if (turn.then != Then::GoOn) return {};
    if (!manners.plainTemporary) {
        manners.plainTemporary = true;
        Recovered(s, QStringLiteral("The server does not tell what it holds under a name starting "
                                    "with a dot: files are sent under temporary names without "
                                    "it, so that each is seen whole before it takes its place"));
    }
    FtpOutcome failure;
    seen = LookAtStored(s, plain, failure);
    return failure;
}

// One file of a set taking its place.
class Placement {
public:
    // Damaged: the set's last file replaced its live file at once and stays cut under its name,
    // sent again or not: the earlier file it replaced is gone.
    enum Result { Placed, RenamesRefused, Failed, Undecided, Damaged };

    // upload: the file, to be sent again should the server cut it as the rename onto its live
    // file replaces that one.
    Placement(FtpSession& s, FtpJournalEntry& e, const FtpUpload& upload, FtpManners& manners,
              bool last, bool first)
        : s_(s),
          e_(e),
          upload_(upload),
          manners_(manners),
          folder_(FolderOf(e.final)),
          last_(last),
          first_(first) {}

    // last: the last file of the set, which the server may replace at once, once it was seen
    // whole under its temporary name. first: the first, whose refusals tell whether the server
    // renames at all.
    Result Run() {
        if (last_ && e_.seenWhole) {
            const Result direct = Direct(kEarlierReplaced);
            if (direct != Failed || answer_ != Answer::Refused) return direct;
        }
        const std::vector<FtpSeen> seen = LookAt(manners_.plainNames);
        switch (seen.front().kind) {
            case FtpSeen::Absent: TellUnrecordedAside(seen); return OntoFreeName();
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
        for (int i = 0; i < kAsideNames; ++i) names << AsidePath(e_.final, i, plain, manners_.mark);
        return Look(s_, folder_, names);
    }

    // The temporary file takes the final name at once. earlier: what the entry says stood there.
    Result Direct(qint64 earlier) {
        directTried_ = true;
        e_.earlierSize = earlier;
        Enter(s_, e_, FtpState::Placing);
        FtpOutcome renamed;
        answer_ = Rename(s_, e_.temporary, e_.final, renamed);
        reply_ = QString::fromUtf8(s_.lastReply);
        const Turn turn = TurnOf(FtpState::Placing, answer_);
        if (turn.then == Then::GoOn) return Done();
        if (turn.then == Then::Ask) return Unanswered(renamed);
        // Not done: the entry keeps no earlier file, which the look that follows may find.
        Enter(s_, e_, turn.next);
        if (turn.then == Then::NotThere || turn.then == Then::Unrenamable) {
            return NotRenamable(answer_);
        }
        return Fail(renamed);
    }

    // The server said that the temporary file took the final name: nothing is left under it. The
    // file is looked at there before anything goes on: a server may cut a file as it renames it
    // (a copy onto a disk that fills up). Where no look tells, the rename's answer stands: the
    // file was seen whole under its temporary name.
    Result Done() {
        Enter(s_, e_, FtpState::Placed);
        FtpOutcome failure;
        const FtpSeen placed = Look(s_, folder_, {e_.final}, &failure).front();
        if (failure.code == FtpResult::Cancelled) return Fail(failure);
        if (placed.kind == FtpSeen::File && !SameId(e_.newId, placed)) {
            // The server's facts tell another file there than the one sent: another copy of the
            // program publishing the same file at the same moment may have set this one aside and
            // put its own in its place. Nothing of it is touched; the set does not take its place.
            return Fail({FtpResult::UploadMissing,
                         QStringLiteral("Another file than the one sent holds ") + e_.final +
                             QStringLiteral(" once renamed onto it, by the server's facts (") +
                             QString::fromUtf8(placed.id) + QStringLiteral(", not ") + e_.newId +
                             QStringLiteral("): another copy of this program publishing it at "
                                            "the same time, maybe; it is left as it is")});
        }
        if (placed.Holds(e_.newSize)) {
            Recovered(s_, QStringLiteral("Seen whole under its name, ") + WayText(placed.way) +
                              QStringLiteral(": ") + SeenText(e_.final, placed));
            return Placed;
        }
        if (!placed.Sized() && placed.kind != FtpSeen::Absent && placed.kind != FtpSeen::Folder) {
            Recovered(s_, QStringLiteral("In place on the rename's answer: no look tells what "
                                         "the server holds under ") +
                              e_.final +
                              QStringLiteral(", where the file took its name once seen whole "
                                             "under its temporary name"));
            return Placed;
        }
        if (placed.kind == FtpSeen::File) {
            // This program's file, cut by the server: the set goes back, and it with it, unless
            // it replaced its live file at once, which nothing brings back.
            e_.cutSize = placed.size;
            s_.Note({e_});
            const FtpOutcome cut{FtpResult::UploadCut,
                                 QStringLiteral("The server holds ") +
                                     QString::number(placed.size) + QStringLiteral(" of the ") +
                                     QString::number(e_.newSize) +
                                     QStringLiteral(" bytes sent under ") + e_.final +
                                     QStringLiteral(", though it answered the store as whole and "
                                                    "the rename as done")};
            if (e_.earlierSize == kEarlierReplaced && !sentAgain_) return SendAgain(cut);
            if (e_.earlierSize == kEarlierReplaced) return DamagedLive(cut);
            return Fail(cut);
        }
        return Fail({FtpResult::UploadMissing, QStringLiteral("Just put in its place, the file is "
                                                              "not on the server: ") +
                                                   SeenText(e_.final, placed)});
    }

    // The set's last file replaced its live file at once, and the server cut it doing so: its
    // earlier file is gone, and the files of the set placed before it, which it names, stay. It is
    // sent once more under its temporary name, seen whole there, and takes its name again.
    Result SendAgain(const FtpOutcome& cut) {
        sentAgain_ = true;
        Recovered(s_, cut.description + QStringLiteral(": the live file it replaced is gone, so it "
                                                       "is sent again"));
        e_.temporary =
            TemporaryPath(e_.final, manners_.plainNames || manners_.plainTemporary, manners_.mark);
        s_.Note({e_});
        qint64 held = -1;
        FtpOutcome again = upload_.store(e_.temporary);
        if (again.code == FtpResult::Ok) {
            again = Verify(s_, e_.temporary, e_.newSize, QStringLiteral("under its temporary name"),
                           held, &e_.newId);
        }
        if (again.code == FtpResult::Ok) {
            FtpOutcome renamed;
            answer_ = Rename(s_, e_.temporary, e_.final, renamed);
            const Then then = TurnOf(FtpState::Placed, answer_).then;
            if (then == Then::GoOn) {
                e_.cutSize = -1;
                return Done();
            }
            if (then == Then::Ask) {
                // RNFR of the temporary name tells whether it took the name; either way nothing
                // brings back the file it replaced.
                Renamed done = Renamed::Unknown;
                {
                    const TidyScope tidy(s_);
                    s_.Drop();
                    done = WasRenamed(s_, e_);
                }
                if (done == Renamed::Yes) {
                    e_.cutSize = -1;
                    return Done();
                }
            }
            again = renamed;
        }
        return DamagedLive({FtpResult::LiveFileDamaged, again.description});
    }

    // The set's last file stays cut under its live name: what the server holds is told, and the
    // set stays as it is (its earlier files set aside go once the set is kept).
    Result DamagedLive(const FtpOutcome& why) {
        const FtpSeen now = Look(s_, folder_, {e_.final}).front();
        outcome_ = {FtpResult::LiveFileDamaged,
                    QStringLiteral("The live file is damaged: ") + SeenText(e_.final, now) +
                        QStringLiteral(" of the ") + QString::number(e_.newSize) +
                        QStringLiteral(" bytes sent, and the file it replaced is gone (") +
                        why.description + QLatin1Char(')')};
        if (now.Sized()) e_.cutSize = now.size;
        s_.Note({e_});
        return Damaged;
    }

    // The rename onto the final name went unanswered: the server's answer to RNFR of the
    // temporary name, on a new connection, tells whether it was done, and the set goes on, or
    // back, by it. Where nothing answers, the set stays as it is for a later repair to ask again.
    Result Unanswered(const FtpOutcome& renamed) {
        Renamed done = Renamed::Unknown;
        {
            const TidyScope tidy(s_);
            s_.Drop();
            done = WasRenamed(s_, e_);
        }
        switch (done) {
            case Renamed::Yes:
                Recovered(s_, QStringLiteral("The rename onto ") + e_.final +
                                  QStringLiteral(" was done, though its answer never came"));
                return Done();
            case Renamed::No:
                // Not done: what stood under the final name before the rename still does, or
                // the name is empty until the earlier file is back.
                if (e_.aside.isEmpty() || e_.asideDone) {
                    Enter(s_, e_, TurnOf(FtpState::Placing, Answer::NotDone, e_.asideDone).next);
                }
                return Fail(renamed);
            case Renamed::Unknown: break;
        }
        outcome_ = {renamed.code, renamed.description +
                                      QStringLiteral("; whether the rename onto ") + e_.final +
                                      QStringLiteral(" was done cannot be told yet")};
        return Undecided;
    }

    // RNFR of the temporary file was refused: with 550 (answer Missing) the server does not hold
    // it any more, with another 5xx it will not rename it; nothing of the set takes its place.
    // A server that holds the file whole and will not rename it (an account without the right to
    // rename) may answer RNFR as one that lost it does: where nothing was set aside yet, a look
    // tells the two apart, and the set's first file refused so tells that the server refuses
    // renames.
    Result NotRenamable(Answer answer) {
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
        if (answer == Answer::SourceRefused) {
            return Fail({kPlacementRefused, QStringLiteral("The server refused to rename ") +
                                                e_.temporary + QStringLiteral(": ") + reply});
        }
        return Fail({FtpResult::UploadMissing,
                     QStringLiteral("The file sent is missing on the server, by its answer to "
                                    "RNFR ") +
                         e_.temporary + QStringLiteral(": ") + reply});
    }

    // The final name is free: the temporary file takes it, unless the server has refused that
    // already (the last file's rename, tried first).
    Result OntoFreeName() {
        if (!directTried_) {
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

    // Whether an entry of the journal names path as its aside or temporary file.
    bool Recorded(const QString& path) const {
        if (s_.journal == nullptr) return false;
        const std::vector<FtpJournalEntry> known = s_.journal->Entries(s_.serverKey);
        return std::any_of(known.begin(), known.end(), [&path](const auto& k) {
            return k.aside == path || k.temporary == path;
        });
    }

    // A file under an aside name is passed over, and told when no entry of the journal has it:
    // this program did not set it aside.
    void PassOver(const QString& name, const FtpSeen& at) {
        if (Recorded(name)) return;
        Recovered(s_, QStringLiteral("Left as it is, not set aside by this program: ") +
                          SeenText(name, at));
    }

    // Nothing under the final name, and a file under its first aside name that no entry of the
    // journal names: the earlier file that a run whose journal was lost set aside, maybe, which
    // nothing will put back. Told as an incident, and left as it is. seen: the look of LookAt;
    // where it cannot see the aside name, the server's answer to RNFR of it tells.
    void TellUnrecordedAside(const std::vector<FtpSeen>& seen) {
        const QString name = AsidePath(e_.final, 0, manners_.plainNames, manners_.mark);
        const FtpSeen& at = seen[1];
        if (Recorded(name)) return;
        const bool there = at.kind == FtpSeen::File ||
                           (at.kind == FtpSeen::Unknown && Probe(s_, name) == Presence::There);
        if (!there) return;
        const QString text =
            QStringLiteral("Nothing stood under ") + e_.final + QStringLiteral(", and ") +
            (at.kind == FtpSeen::File ? SeenText(name, at) : name) +
            QStringLiteral(
                " waits under the name this program sets an earlier file aside with, "
                "which no entry of its journal names: a run whose journal was lost may "
                "have set it aside and left the name free. The new file takes the "
                "name; the other is left as it is, to be removed by hand once it is of "
                "no use");
        s_.Post([](FtpEvents* owner, const QString& text) { emit owner->OnUnrecordedFile(text); },
                text);
    }

    // The live file goes under the first aside name the server takes; seen: the final name, then
    // the aside names, as a look saw them. Only once the journal holds the entry on disk: without
    // it, a failure that followed would leave the earlier file aside for good.
    Result SetAside(const std::vector<FtpSeen>& seen) {
        const FtpSeen live = seen.front();
        QString refusals;
        for (int i = 0; i < kAsideNames; ++i) {
            const QString name = AsidePath(e_.final, i, manners_.plainNames, manners_.mark);
            const FtpSeen& at = seen[size_t(i) + 1];
            if (at.kind == FtpSeen::Folder) continue;
            // A name no look can see is asked about: a server may replace what stands under the
            // name a rename goes to.
            if (at.kind == FtpSeen::File ||
                (at.kind == FtpSeen::Unknown && Probe(s_, name) == Presence::There)) {
                PassOver(name, at);
                continue;
            }
            e_.aside = name;
            e_.earlierSize = live.kind == FtpSeen::File ? live.size : kEarlierSizeUnknown;
            if (!Enter(s_, e_, FtpState::SettingAside)) return WithoutJournal();
            FtpOutcome moved;
            const Answer answer = Rename(s_, e_.final, name, moved);
            switch (TurnOf(FtpState::SettingAside, answer).then) {
                case Then::GoOn: return PlaceAfterSetAside();
                case Then::NotThere:
                case Then::Unrenamable: {
                    const QString reply = ReplyTo(s_, Command("RNFR", e_.final));
                    NotSetAside();
                    // A 550 is the server's word that nothing stands under the final name, where
                    // no look could tell; a live file that a look saw, or another refusal, is a
                    // file it will not rename: would it rename the upload at all? Tried onto the
                    // free aside name.
                    if (answer == Answer::Missing && live.kind == FtpSeen::Unknown) {
                        return OntoFreeName();
                    }
                    if (at.kind == FtpSeen::Absent) return RefusedOntoFreeAside(name, reply, moved);
                    return Fail({kPlacementRefused,
                                 QStringLiteral("The server refused to set the live file aside: "
                                                "RNFR ") +
                                     e_.final + QStringLiteral(" was answered ") + reply});
                }
                case Then::NameRefused: {
                    const QString refused = NameRefusal(s_, Command("RNTO", name));
                    const QString reply = ReplyTo(s_, Command("RNTO", name));
                    NotSetAside();
                    if (!refused.isEmpty() && !manners_.plainNames) return PlainAsides(refused);
                    if (at.kind == FtpSeen::Absent) return RefusedOntoFreeAside(name, reply, moved);
                    // The name may be taken by a file the server will not rename onto: the next.
                    refusals = reply;
                    continue;
                }
                case Then::Stays:
                case Then::Fails: NotSetAside(); return Fail(moved);
                case Then::Ask: return SetAsideUnanswered(moved);
            }
        }
        return Fail(
            {kPlacementRefused,
             QStringLiteral("No free name to set the live file aside: ") + e_.final +
                 (refusals.isEmpty() ? QString()
                                     : QStringLiteral(" (") + refusals + QLatin1Char(')'))});
    }

    // The journal cannot be written: the live file is not set aside. The set's last file replaces
    // it at once where the server renames onto a file: nothing can fail after it. Any other file
    // replaced at once could not come back if a later one failed, which would leave the set half
    // new: the set fails here, before anything of it was set aside, as it does where the server
    // will not rename onto a file.
    Result WithoutJournal() {
        NotSetAside();
        const QString why = s_.journal != nullptr
                                ? s_.journal->Unwritten()
                                : QStringLiteral("no journal was given to this component");
        const QString unwritten =
            QStringLiteral("The journal of the files left on FTP servers cannot be written (") +
            why + QStringLiteral("), so no live file is set aside, and ");
        if (!last_) {
            return Fail({kPlacementRefused,
                         unwritten + e_.final +
                             QStringLiteral(" is not the set's last file: replaced at once, its "
                                            "earlier file could not come back if a later file "
                                            "failed")});
        }
        if (!directTried_) {
            const Result direct = Direct(kEarlierReplaced);
            if (direct == Placed) {
                Recovered(s_, QStringLiteral("Replaced at once, its earlier file not set aside "
                                             "since the journal cannot be written: ") +
                                  e_.final);
            }
            if (direct != Failed || answer_ != Answer::Refused) return direct;
        }
        return Fail(
            {kPlacementRefused, unwritten + QStringLiteral("the server will not rename onto ") +
                                    e_.final + QStringLiteral(" (") + reply_ + QLatin1Char(')')});
    }

    // The live file is aside, by the server's word: the temporary file takes its name.
    Result PlaceAfterSetAside() {
        Enter(s_, e_, FtpState::Placing);
        FtpOutcome renamed;
        const Answer answer = Rename(s_, e_.temporary, e_.final, renamed);
        const Turn turn = TurnOf(FtpState::Placing, answer, true);
        if (turn.then == Then::GoOn) return Done();
        if (turn.then == Then::Ask) return Unanswered(renamed);
        // The live file is aside, and the server said that the temporary file did not take its
        // name: the name holds nothing until the earlier file is back.
        Enter(s_, e_, turn.next);
        if (turn.then == Then::NotThere || turn.then == Then::Unrenamable) {
            return NotRenamable(answer);
        }
        return Fail(renamed);
    }

    // The live file did not go aside: it stands as it stood.
    void NotSetAside() { Enter(s_, e_, FtpState::Staged); }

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
        e_.moving = name;
        s_.Note({e_});
        const Answer answer = Rename(s_, e_.temporary, name, probed);
        // Unanswered, the upload may stand under either name, which the journal keeps for the
        // repair that follows.
        if (answer != Answer::Unknown) {
            e_.moving.clear();
            s_.Note({e_});
        }
        switch (TurnOf(FtpState::Staged, answer).then) {
            case Then::NameRefused:
                if (!first_) return Fail(moved);
                refusal_ = QString::fromUtf8(s_.lastReply);
                return RenamesRefused;
            case Then::GoOn:
                // The upload now stands under the aside name, where it is removed.
                e_.temporary = name;
                s_.Note({e_});
                return Fail({kPlacementRefused,
                             QStringLiteral("The server refused to set the live file aside: ") +
                                 e_.final + QStringLiteral(" (") + reply + QLatin1Char(')')});
            case Then::NotThere:
            case Then::Unrenamable: return NotRenamable(answer);
            case Then::Ask:
            case Then::Stays:
            case Then::Fails: break;
        }
        return Fail(probed);
    }

    // The rename of the live file went unanswered: on a new connection, the server's answer to
    // RNFR of the final name tells whether it moved (550: it did), where a look cannot.
    Result SetAsideUnanswered(const FtpOutcome& moved) {
        const TidyScope tidy(s_);
        s_.Drop();
        const std::vector<FtpSeen> after = Look(s_, folder_, {e_.final, e_.aside});
        Presence live = Presence::Unknown;
        if (after[0].kind == FtpSeen::File) live = Presence::There;
        if (after[0].kind == FtpSeen::Absent) live = Presence::Missing;
        if (after[0].kind == FtpSeen::Unknown) live = Probe(s_, e_.final);
        if (live == Presence::There && after[1].kind != FtpSeen::File) {
            NotSetAside();
            return Fail(moved);
        }
        // Aside, or not to be told: the rollback that follows a failure settles it.
        const FtpSeen& aside = after[1];
        const bool asideThere =
            aside.kind == FtpSeen::Unknown ||
            (aside.kind == FtpSeen::File && (e_.earlierSize < 0 || aside.Holds(e_.earlierSize)));
        if (live != Presence::Missing || !asideThere) return Fail(moved);
        return PlaceAfterSetAside();
    }

    FtpSession& s_;
    FtpJournalEntry& e_;
    const FtpUpload& upload_;
    FtpManners& manners_;
    const QString folder_;
    const bool last_;
    const bool first_;
    bool directTried_ = false;
    bool sentAgain_ = false;
    FtpOutcome outcome_;
    Answer answer_ = Answer::NotDone;
    QString reply_;
    QString refusal_;
};

}  // namespace

QString TemporaryPath(const QString& finalPath, bool plain, const QString& mark) {
    return Prefixed(finalPath, QLatin1Char('.') + mark + QStringLiteral(".part"), plain);
}

QString AsidePath(const QString& finalPath, int index, bool plain, const QString& mark) {
    return Prefixed(finalPath,
                    QLatin1Char('.') + mark + QStringLiteral(".old") +
                        (index > 0 ? QLatin1Char('.') + QString::number(index) : QString()),
                    plain);
}

FtpOutcome Stage(FtpSession& s, const FtpUpload& upload, FtpManners& manners,
                 FtpJournalEntry& entry, qint64& held) {
    held = -1;
    entry.final = upload.final;
    entry.newSize = upload.size;
    entry.temporary =
        TemporaryPath(upload.final, manners.plainNames || manners.plainTemporary, manners.mark);
    // What earlier sets left of this name under its temporary name, or a new file of theirs under
    // the final name, is this upload's to replace; an earlier file to put back, the aside copy of a
    // set in place and a leftover under another name stay theirs.
    std::vector<FtpJournalEntry> superseded;
    if (s.journal != nullptr) {
        for (const FtpJournalEntry& e : s.journal->Entries(s.serverKey)) {
            if (e.final == entry.final && !e.PutsBack() && e.step != FtpState::Kept &&
                (e.temporary.isEmpty() || e.temporary == entry.temporary)) {
                superseded.push_back(e);
                Recovered(s, QStringLiteral("The new upload of ") + entry.final +
                                 QStringLiteral(" takes over what an earlier session left under ") +
                                 (e.temporary.isEmpty() ? entry.final : e.temporary));
            }
        }
    }
    Enter(s, entry, FtpState::Sending, superseded);
    const FtpOutcome stored = upload.store(entry.temporary);
    if (stored.code != FtpResult::Ok) {
        // The library stores from within the file's folder, under its bare name.
        const bool dotted = BareName(entry.temporary).startsWith(QLatin1Char('.'));
        const QString refused =
            dotted ? NameRefusal(s, Command("STOR", BareName(entry.temporary)), true) : QString();
        DropStaged(s, entry);
        if (refused.isEmpty()) return stored;
        // The temporary name itself may be what the server refuses: one without a dot is tried,
        // and a refusal of that one too leaves the first refusal standing.
        entry.temporary = TemporaryPath(upload.final, true, manners.mark);
        s.Note({entry});
        const FtpOutcome again = upload.store(entry.temporary);
        if (again.code != FtpResult::Ok) {
            DropStaged(s, entry);
            return stored;
        }
        manners.plainNames = true;
        AnnouncePlainNames(s, refused);
    }
    FtpOutcome checked;
    FtpSeen seen = LookAtStored(s, entry.temporary, checked);
    if (checked.code == FtpResult::Ok && seen.dotHidden &&
        BareName(entry.temporary).startsWith(QLatin1Char('.'))) {
        checked = Describable(s, upload, manners, entry, seen);
    }
    entry.newId = QString::fromUtf8(seen.id);
    if (checked.code == FtpResult::Ok) {
        checked = Judged(s, entry.temporary, upload.size, seen,
                         QStringLiteral("under its temporary name"), held);
    }
    if (checked.code != FtpResult::Ok) {
        RemoveStaged(s, entry);
    } else if (held == upload.size) {
        Enter(s, entry, FtpState::Staged);
    }
    return checked;
}

FtpOutcome PlaceSet(FtpSession& s, std::vector<FtpJournalEntry>& staged,
                    const std::vector<FtpUpload>& uploads, FtpManners& manners,
                    std::vector<FtpLeft>& left) {
    left.clear();
    if (staged.empty()) return {};
    staged.back().closesSet = true;
    for (size_t k = 0; k < staged.size(); ++k) {
        Placement placement(s, staged[k], uploads[k], manners, k + 1 == staged.size(), k == 0);
        const Placement::Result result = placement.Run();
        if (result == Placement::Placed) continue;
        if (result == Placement::Damaged) {
            // Nothing brings back the live file that the set's last file replaced: the set stays,
            // the files before it that it names among them, and what it set aside goes.
            Enter(s, staged, FtpState::Kept, FtpState::Placed);
            const TidyScope tidy(s);
            RepairEntries(s, staged, RepairTime::AtOnce, &left);
            return placement.Outcome();
        }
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
        if (result == Placement::Undecided) {
            // Whether the set took its place cannot be told: nothing of it goes back or on until
            // the server says, at a later try.
            LeaveForLater(s, staged, placement.Outcome().description, &left);
            return placement.Outcome();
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
    Enter(s, staged, FtpState::Kept);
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
