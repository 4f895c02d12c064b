// The replacement of ftp_replacement.h. Each rename or removal is judged by the reply to its own
// command: a reply that says it was done, one that refuses it for good (5xx), one that says not
// now (4xx), or no reply at all, after which only a look at the server tells. A look asks the
// size of each name (a file there, or none), and reads the folder's listing where the server will
// not answer that. The server is taken to refuse renames only when it refuses to rename the
// upload's own temporary file onto a name that is free; nothing else decides it.
#include "platform/net/ftp_replacement.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <algorithm>

#include "platform/net/ftp_listing.h"

namespace Net {

namespace {

// How many aside names are tried when the earlier ones are taken by files the server keeps.
constexpr int kAsideNames = 5;
constexpr int kReplySize = 213;
constexpr int kReplyUnavailable = 550;
constexpr int kReplyRenamePending = 350;
// A refusal to put a file in its place, as the library numbers a refused command.
constexpr int32_t kPlacementRefused = FtpResult::LibraryBase + CURLE_QUOTE_ERROR;

enum class Answer {
    Done,
    Refused,  // a permanent refusal (5xx)
    NotDone,  // refused for now, or never sent
    Unknown,  // sent, and never answered
};

// What a look found under a name.
struct Seen {
    enum Kind { Absent, File, Unknown } kind = Unknown;
    qint64 size = -1;
};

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

QByteArray Command(const char* verb, const QString& path) {
    return QByteArray(verb) + ' ' + path.toUtf8();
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
    const FtpExchange* first = s.ExchangeOf(Command("RNFR", from));
    if (first == nullptr || first->codes.isEmpty()) return Answer::NotDone;
    if (first->codes.last() >= 500) return Answer::Refused;
    if (first->codes.last() != kReplyRenamePending) return Answer::NotDone;
    return AnswerTo(s, Command("RNTO", to));
}

Answer Delete(FtpSession& s, const QString& path, FtpOutcome& outcome) {
    outcome = s.Quote(FolderOf(path), {QStringLiteral("DELE ") + path}, false);
    if (outcome.code == FtpResult::Ok) return Answer::Done;
    return AnswerTo(s, Command("DELE", path));
}

// What stands under each path of folder.
std::vector<Seen> Look(FtpSession& s, const QString& folder, const QStringList& paths) {
    std::vector<Seen> seen(size_t(paths.size()));
    QStringList commands{QStringLiteral("TYPE I")};
    for (const QString& path : paths) commands << QStringLiteral("*SIZE ") + path;
    const FtpOutcome asked = s.Quote(folder, commands, false);
    bool undecided = false;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const FtpExchange* exchange = s.ExchangeOf(Command("SIZE", paths[i]));
        const int code =
            exchange != nullptr && !exchange->codes.isEmpty() ? exchange->codes.last() : 0;
        bool number = false;
        const qint64 size =
            exchange != nullptr ? exchange->reply.mid(4).trimmed().toLongLong(&number) : -1;
        if (code == kReplySize && number) {
            seen[size_t(i)] = {Seen::File, size};
        } else if (code == kReplyUnavailable) {
            seen[size_t(i)] = {Seen::Absent, -1};
        } else {
            undecided = true;
        }
    }
    // A server without SIZE (or refusing it) still lists its folder. A connection that failed
    // would fail the listing too.
    if (!undecided || (asked.code != FtpResult::Ok && asked.code != kPlacementRefused)) {
        return seen;
    }
    if (s.List(folder, false).code != FtpResult::Ok) return seen;
    const std::vector<FtpEntry> entries = ParseListing(s.body, QDate::currentDate());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (seen[size_t(i)].kind != Seen::Unknown) continue;
        const QString name = paths[i].section(QLatin1Char('/'), -1);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&name](const FtpEntry& e) { return e.Name == name; });
        if (entry == entries.end()) {
            seen[size_t(i)] = {Seen::Absent, -1};
        } else if (!entry->IsDirectory) {
            seen[size_t(i)] = {Seen::File, entry->Size};
        }
    }
    return seen;
}

// SIZE answers a folder as it answers a missing file: the listing tells them apart.
bool IsFolder(FtpSession& s, const QString& path) {
    if (s.List(FolderOf(path), false).code != FtpResult::Ok) return false;
    const QString name = path.section(QLatin1Char('/'), -1);
    const std::vector<FtpEntry> entries = ParseListing(s.body, QDate::currentDate());
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const FtpEntry& e) { return e.Name == name && e.IsDirectory; });
}

void Recovered(FtpSession& s, const QString& text) {
    s.Post([text](FtpClient* owner) { emit owner->OnRecovery(text); });
}

// Removes path, a file of the replacement's own; what stays is noted for the next session.
void Remove(FtpSession& s, const QString& path, const QString& final, bool aside,
            std::vector<FtpLeftover>& leftovers) {
    const TidyScope tidy(s);
    FtpOutcome removed;
    const Answer answer = Delete(s, path, removed);
    if (answer == Answer::Done) return;
    const QString reply = QString::fromUtf8(s.lastReply);
    // A removal refused because the file never came to be is no failure.
    if (answer == Answer::Refused && Look(s, FolderOf(path), {path}).front().kind == Seen::Absent) {
        return;
    }
    leftovers.push_back({path, final, aside});
    if (answer == Answer::Refused) {
        s.Report({kPlacementRefused, QStringLiteral("The file could not be removed: ") + path +
                                         QStringLiteral(" (") + reply + QLatin1Char(')')});
    }
}

// The file goes under its final name. existed: a live file stood there, which a failed store
// leaves cut unless the server refused the store before opening it.
FtpOutcome StoreInPlace(FtpSession& s, const FtpUpload& upload, bool existed) {
    const FtpOutcome stored = upload.store(upload.final);
    if (stored.code == FtpResult::Ok) return stored;
    // The library stores from within the file's folder, under its bare name.
    const FtpExchange* store =
        s.ExchangeOf(Command("STOR", upload.final.section(QLatin1Char('/'), -1)));
    const bool opened = store != nullptr && (store->codes.isEmpty() ||
                                             std::any_of(store->codes.begin(), store->codes.end(),
                                                         [](int c) { return c < 200; }));
    if (!opened) return stored;
    if (!existed) {
        // A cut file under a name that was free: nothing had it, nothing keeps it.
        std::vector<FtpLeftover> ignored;
        Remove(s, upload.final, upload.final, false, ignored);
        return stored;
    }
    return {FtpResult::LiveFileDamaged,
            QStringLiteral("The server refuses renames, so the live file was written over in "
                           "place, and that failed: it is now incomplete: ") +
                upload.final + QStringLiteral(" (") + stored.description + QLatin1Char(')')};
}

void AnnounceRefusal(FtpSession& s, const QString& refusal) {
    s.Post([refusal](FtpClient* owner) { emit owner->OnRenameRefused(refusal); });
}

class Replacement {
public:
    Replacement(FtpSession& s, const FtpUpload& upload, std::vector<FtpLeftover>& leftovers)
        : s_(s), u_(upload), leftovers_(leftovers), folder_(FolderOf(upload.final)) {}

    FtpOutcome Run(QString& refusal) {
        // What an earlier session left of this file comes first.
        std::vector<FtpLeftover> earlier{{AsideName(u_.final, 0), u_.final, true}};
        TidyLeftovers(s_, earlier);

        const FtpOutcome stored = u_.store(u_.temporary);
        if (stored.code != FtpResult::Ok) {
            RemoveTemporary();
            return stored;
        }
        FtpOutcome renamed;
        const Answer answer = Rename(s_, u_.temporary, u_.final, renamed);
        if (answer == Answer::Done) return {};
        if (answer == Answer::Unknown) return AfterUnansweredRename(renamed);
        if (answer == Answer::NotDone) {
            RemoveTemporary();
            return renamed;
        }
        const QString reply = QString::fromUtf8(s_.lastReply);
        QStringList names{u_.final};
        for (int i = 0; i < kAsideNames; ++i) names << AsideName(u_.final, i);
        const std::vector<Seen> seen = Look(s_, folder_, names);
        if (seen.front().kind == Seen::Absent && !IsFolder(s_, u_.final)) {
            refusal = reply;
            AnnounceRefusal(s_, refusal);
            RemoveTemporary();
            return StoreInPlace(s_, u_, false);
        }
        if (seen.front().kind != Seen::File) {
            RemoveTemporary();
            return {kPlacementRefused,
                    QStringLiteral("The server refused the rename onto ") + u_.final +
                        QStringLiteral(" (") + reply +
                        QStringLiteral("), and what stands there cannot be told: nothing moved")};
        }
        if (!ChooseAside(seen)) {
            RemoveTemporary();
            return {kPlacementRefused,
                    QStringLiteral("No free name to set the live file aside: ") + u_.final};
        }
        return SetAside(refusal);
    }

private:
    // The first aside name that is free, or can be freed of an earlier aside copy (the live file
    // stands under its final name, so that copy is stale).
    bool ChooseAside(const std::vector<Seen>& seen) {
        for (int i = 0; i < kAsideNames; ++i) {
            const QString name = AsideName(u_.final, i);
            const Seen& at = seen[size_t(i) + 1];
            if (at.kind == Seen::Absent) {
                aside_ = name;
                return true;
            }
            if (at.kind != Seen::File) continue;
            FtpOutcome removed;
            if (Delete(s_, name, removed) == Answer::Done) {
                Recovered(s_, QStringLiteral("Removed a stale aside copy: ") + name);
                aside_ = name;
                return true;
            }
            leftovers_.push_back({name, u_.final, true});
        }
        return false;
    }

    FtpOutcome SetAside(QString& refusal) {
        FtpOutcome moved;
        const Answer answer = Rename(s_, u_.final, aside_, moved);
        if (answer == Answer::Done) return PutInPlace();
        if (answer == Answer::NotDone) {
            RemoveTemporary();
            return moved;
        }
        if (answer == Answer::Unknown) {
            const TidyScope tidy(s_);
            s_.Drop();
            const std::vector<Seen> seen = Look(s_, folder_, {u_.final, aside_});
            if (seen[0].kind == Seen::Absent && seen[1].kind == Seen::File) return PutInPlace();
            if (seen[0].kind == Seen::File && seen[1].kind == Seen::Absent) {
                RemoveTemporary();
                return moved;
            }
            leftovers_.push_back({aside_, u_.final, true});
            leftovers_.push_back({u_.temporary, u_.final, false});
            return moved;
        }
        // The live file will not move: would the server rename the upload at all?
        const QString reply = QString::fromUtf8(s_.lastReply);
        FtpOutcome probed;
        switch (Rename(s_, u_.temporary, aside_, probed)) {
            case Answer::Refused:
                refusal = QString::fromUtf8(s_.lastReply);
                AnnounceRefusal(s_, refusal);
                RemoveTemporary();
                return StoreInPlace(s_, u_, true);
            case Answer::Done:
                // The aside name was free: what stands there is the upload.
                Remove(s_, aside_, u_.final, true, leftovers_);
                return {kPlacementRefused,
                        QStringLiteral("The server refused to set the live file aside: ") +
                            u_.final + QStringLiteral(" (") + reply + QLatin1Char(')')};
            case Answer::NotDone: RemoveTemporary(); return probed;
            case Answer::Unknown: break;
        }
        const TidyScope tidy(s_);
        s_.Drop();
        RemoveTemporary();
        Remove(s_, aside_, u_.final, true, leftovers_);
        return probed;
    }

    // The live file is aside: the upload takes its name, or the live file gets it back.
    FtpOutcome PutInPlace() {
        FtpOutcome renamed;
        const Answer answer = Rename(s_, u_.temporary, u_.final, renamed);
        const TidyScope tidy(s_);
        if (answer == Answer::Done) {
            RemoveAside();
            return {};
        }
        if (answer == Answer::Unknown && RenameWasDone()) {
            RemoveAside();
            return {};
        }
        PutBack();
        RemoveTemporary();
        return renamed;
    }

    FtpOutcome AfterUnansweredRename(const FtpOutcome& renamed) {
        const TidyScope tidy(s_);
        if (RenameWasDone()) return {};
        RemoveTemporary();
        return renamed;
    }

    // After a rename of the upload onto its final name went unanswered: a look on a new
    // connection tells whether the server did it.
    bool RenameWasDone() {
        s_.Drop();
        const std::vector<Seen> seen = Look(s_, folder_, {u_.final, u_.temporary});
        if (seen[0].kind != Seen::File || seen[0].size != u_.size || seen[1].kind != Seen::Absent) {
            return false;
        }
        Recovered(s_, QStringLiteral("The rename onto ") + u_.final +
                          QStringLiteral(" was done, though its answer never came"));
        return true;
    }

    void PutBack() {
        FtpOutcome back;
        Answer answer = Rename(s_, aside_, u_.final, back);
        if (answer == Answer::Unknown) {
            s_.Drop();
            const std::vector<Seen> seen = Look(s_, folder_, {u_.final, aside_});
            if (seen[0].kind == Seen::File && seen[1].kind == Seen::Absent) answer = Answer::Done;
        }
        if (answer == Answer::Done) {
            Recovered(s_, QStringLiteral("The earlier file is back under its name: ") + u_.final);
            return;
        }
        leftovers_.push_back({aside_, u_.final, true});
        s_.Report({back.code != FtpResult::Ok ? back.code : kPlacementRefused,
                   QStringLiteral("The earlier file stays under ") + aside_ +
                       QStringLiteral(" until the next session with this server: ") +
                       back.description});
    }

    void RemoveTemporary() { Remove(s_, u_.temporary, u_.final, false, leftovers_); }
    void RemoveAside() { Remove(s_, aside_, u_.final, true, leftovers_); }

    FtpSession& s_;
    const FtpUpload& u_;
    std::vector<FtpLeftover>& leftovers_;
    const QString folder_;
    QString aside_;
};

}  // namespace

QString AsideName(const QString& finalPath, int index) {
    const QString name = QLatin1Char('.') + finalPath.section(QLatin1Char('/'), -1) +
                         QStringLiteral(".old") +
                         (index > 0 ? QLatin1Char('.') + QString::number(index) : QString());
    return FolderOf(finalPath) + QLatin1Char('/') + name;
}

FtpOutcome UploadReplacing(FtpSession& s, const FtpUpload& upload, QString& refusal,
                           std::vector<FtpLeftover>& leftovers) {
    return Replacement(s, upload, leftovers).Run(refusal);
}

FtpOutcome UploadInPlace(FtpSession& s, const FtpUpload& upload) {
    const std::vector<Seen> seen = Look(s, FolderOf(upload.final), {upload.final});
    return StoreInPlace(s, upload, seen.front().kind != Seen::Absent);
}

void TidyLeftovers(FtpSession& s, std::vector<FtpLeftover>& leftovers) {
    QMap<QString, std::vector<FtpLeftover>> byFolder;
    for (const FtpLeftover& leftover : leftovers) {
        byFolder[FolderOf(leftover.path)].push_back(leftover);
    }
    std::vector<FtpLeftover> kept;
    for (auto folder = byFolder.cbegin(); folder != byFolder.cend(); ++folder) {
        QStringList names;
        for (const FtpLeftover& leftover : folder.value()) {
            if (!names.contains(leftover.path)) names << leftover.path;
            if (leftover.aside && !names.contains(leftover.final)) names << leftover.final;
        }
        const std::vector<Seen> seen = Look(s, folder.key(), names);
        QHash<QString, Seen> at;
        for (qsizetype i = 0; i < names.size(); ++i) at[names[i]] = seen[size_t(i)];
        for (const FtpLeftover& leftover : folder.value()) {
            const Seen::Kind kind = at[leftover.path].kind;
            if (kind == Seen::Absent) continue;
            const Seen::Kind final = leftover.aside ? at[leftover.final].kind : Seen::File;
            if (kind == Seen::Unknown || final == Seen::Unknown) {
                kept.push_back(leftover);
                continue;
            }
            FtpOutcome outcome;
            if (final == Seen::Absent) {
                if (Rename(s, leftover.path, leftover.final, outcome) == Answer::Done) {
                    Recovered(s, QStringLiteral("Put back at the start of this session: ") +
                                     leftover.path + QStringLiteral(" is again ") + leftover.final);
                } else {
                    kept.push_back(leftover);
                }
                continue;
            }
            if (Delete(s, leftover.path, outcome) == Answer::Done) {
                Recovered(s, QStringLiteral("Removed a leftover of an earlier session: ") +
                                 leftover.path);
            } else {
                kept.push_back(leftover);
            }
        }
    }
    leftovers = kept;
}

}  // namespace Net
