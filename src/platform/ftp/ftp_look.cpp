// The look of ftp_look.h. Each way is tried only for the names the ways before it left undecided,
// and a connection that failed ends the look: what it would have told is unknown. A name without
// a leading dot that a listing leaves out is taken as absent: servers hide names starting with a
// dot from their listings, not others.
#include "platform/ftp/ftp_look.h"

#include <algorithm>
#include <limits>

#include "platform/ftp/ftp_listing.h"
#include "platform/ftp/ftp_steps.h"

namespace Net {

namespace {

constexpr int kReplyMlst = 250;
constexpr int kReplySize = 213;

bool Failed(const FtpOutcome& outcome, FtpOutcome* failure) {
    const bool failed = outcome.code != FtpResult::Ok && outcome.code != kPlacementRefused;
    if (failed && failure != nullptr) *failure = outcome;
    return failed;
}

bool Undecided(const std::vector<FtpSeen>& seen) {
    return std::any_of(seen.begin(), seen.end(),
                       [](const FtpSeen& s) { return s.kind == FtpSeen::Unknown; });
}

// The facts line of an MLST answer ("type=file;size=3000;modify=...; /path"), the one line of
// its reply that does not begin with the reply's code.
bool ReadFacts(const FtpExchange& exchange, FtpSeen& seen) {
    for (const QByteArray& line : exchange.lines) {
        if (line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3,
                                            [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const qsizetype blank = line.indexOf(' ');
        const QByteArray facts = blank >= 0 ? line.left(blank) : line;
        QByteArray type;
        QByteArray unique;
        qint64 size = -1;
        for (const QByteArray& fact : facts.split(';')) {
            const qsizetype equals = fact.indexOf('=');
            if (equals <= 0) continue;
            const QByteArray name = fact.left(equals).toLower();
            const QByteArray value = fact.mid(equals + 1);
            if (name == "type") type = value.toLower();
            if (name == "unique") unique = value;
            if (name == "size") {
                bool number = false;
                size = value.toLongLong(&number);
                if (!number) size = -1;
            }
        }
        if (type == "dir" || type == "cdir" || type == "pdir") {
            seen = {FtpSeen::Folder, -1, FtpSeen::Mlst};
            return true;
        }
        if (type == "file" && size >= 0) {
            seen = {FtpSeen::File, size, FtpSeen::Mlst};
            seen.id = unique;
            return true;
        }
    }
    return false;
}

void AskMlst(FtpSession& s, const QString& folder, const QStringList& paths,
             std::vector<FtpSeen>& seen, bool& failed, FtpOutcome* failure) {
    QStringList commands;
    for (const QString& path : paths) commands << QStringLiteral("*MLST ") + path;
    failed = Failed(s.Quote(folder, commands, false), failure);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const FtpExchange* exchange = s.ExchangeOf(Command("MLST", paths[i]));
        if (exchange == nullptr || exchange->codes.isEmpty()) continue;
        const int code = exchange->codes.last();
        if (code == kReplyMlst) ReadFacts(*exchange, seen[size_t(i)]);
    }
}

void AskSize(FtpSession& s, const QString& folder, const QStringList& paths,
             std::vector<FtpSeen>& seen, bool& failed, FtpOutcome* failure) {
    QStringList commands{QStringLiteral("TYPE I")};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (seen[size_t(i)].kind == FtpSeen::Unknown)
            commands << QStringLiteral("*SIZE ") + paths[i];
    }
    failed = Failed(s.Quote(folder, commands, false), failure);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (seen[size_t(i)].kind != FtpSeen::Unknown) continue;
        const FtpExchange* exchange = s.ExchangeOf(Command("SIZE", paths[i]));
        if (exchange == nullptr || exchange->codes.isEmpty()) continue;
        bool number = false;
        const qint64 size = exchange->reply.mid(4).trimmed().toLongLong(&number);
        if (exchange->codes.last() == kReplySize && number) {
            seen[size_t(i)] = {FtpSeen::File, size, FtpSeen::Size};
        }
    }
}

// An entry's size, -1 where the listing's reading held it at its largest value: not told.
qint64 ListedSize(const FtpEntry& entry) {
    return entry.Size == std::numeric_limits<int32_t>::max() ? -1 : entry.Size;
}

// The listing of folder with its hidden names where the server shows them; false when no
// listing came, or none that holds an entry or a line: the look is made in a folder where this
// program has stored files, so an empty answer is a server's misreading (of "-a", taken for a
// name), not the folder's content. unread: its lines of no form this program reads.
bool ListEverything(FtpSession& s, const QString& folder, QByteArray& body,
                    std::vector<FtpEntry>& entries, QStringList& unread) {
    const auto read = [&] {
        body = s.body;
        unread.clear();
        entries = ListedEntries(body, &unread);
        return !entries.empty() || !unread.isEmpty();
    };
    const bool listed = s.List(folder, false, true).code == FtpResult::Ok;
    if (listed && read()) return true;
    // A server that takes "-a" for a folder's name refuses it, or lists nothing under it; another
    // answer is a failure.
    if (!listed && AnswerTo(s, "LIST -a") != Answer::Refused) return false;
    if (s.List(folder, false).code != FtpResult::Ok) return false;
    return read();
}

// A listing line that cannot be read is told once for each server: what it says may be a file
// this program looks for, so no name it may hold is taken as absent.
void TellUnread(FtpSession& s, const QString& folder, const QStringList& unread) {
    if (unread.isEmpty() || s.unreadTold.contains(s.serverKey)) return;
    s.unreadTold << s.serverKey;
    QString text = QStringLiteral("The server's listing of ") + folder +
                   QStringLiteral(" holds a line of a form this program cannot read: \"") +
                   unread.front() + QLatin1Char('"');
    if (unread.size() > 1) {
        text += QStringLiteral(" (and ") + QString::number(unread.size() - 1) +
                QStringLiteral(" more)");
    }
    Recovered(s, text + QStringLiteral("; a name such a line may hold is not looked at in the "
                                       "listing"));
}

void AskListing(FtpSession& s, const QString& folder, const QStringList& paths,
                std::vector<FtpSeen>& seen) {
    QByteArray body;
    std::vector<FtpEntry> entries;
    QStringList unread;
    if (!ListEverything(s, folder, body, entries, unread)) return;
    TellUnread(s, folder, unread);
    const bool showsDots = ShowsDotNames(body);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (seen[size_t(i)].kind != FtpSeen::Unknown) continue;
        const QString name = paths[i].section(QLatin1Char('/'), -1);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&name](const FtpEntry& e) { return e.Name == name; });
        // A name listed under another case may be this one, on a server that finds names
        // whatever their case; a line this program cannot read may be it.
        const bool otherCase = std::any_of(
            entries.begin(), entries.end(),
            [&name](const FtpEntry& e) { return e.Name.compare(name, Qt::CaseInsensitive) == 0; });
        const bool maybeUnread = std::any_of(
            unread.begin(), unread.end(),
            [&name](const QString& l) { return l.contains(name, Qt::CaseInsensitive); });
        const bool dotted = name.startsWith(QLatin1Char('.'));
        if (entry != entries.end()) {
            seen[size_t(i)] = entry->IsDirectory
                                  ? FtpSeen{FtpSeen::Folder, -1, FtpSeen::Listing}
                                  : FtpSeen{FtpSeen::File, ListedSize(*entry), FtpSeen::Listing};
        } else if (otherCase || maybeUnread) {
            continue;
        } else if (showsDots || !dotted) {
            seen[size_t(i)] = {FtpSeen::Absent, -1, FtpSeen::Listing};
        } else if (unread.isEmpty()) {
            // Only a listing read whole tells that the server shows no name starting with a dot.
            seen[size_t(i)].dotHidden = true;
        }
    }
}

}  // namespace

std::vector<FtpSeen> Look(FtpSession& s, const QString& folder, const QStringList& paths,
                          FtpOutcome* failure) {
    std::vector<FtpSeen> seen(size_t(paths.size()));
    bool failed = false;
    if (s.OffersMlst(folder)) {
        AskMlst(s, folder, paths, seen, failed, failure);
        if (failed || !Undecided(seen)) return seen;
    }
    AskSize(s, folder, paths, seen, failed, failure);
    if (failed || !Undecided(seen)) return seen;
    AskListing(s, folder, paths, seen);
    return seen;
}

FtpSeen ReadBack(FtpSession& s, const QString& path, QString* reply, FtpOutcome* failure) {
    const FtpOutcome read = s.Count(path);
    if (read.code == FtpResult::Ok) return {FtpSeen::File, s.counted, FtpSeen::ReadBack};
    if (reply != nullptr) *reply = QString::fromUtf8(s.lastReply);
    // A refusal of the file (a 5xx, or a 4xx) is the server's answer; anything else, as a lost
    // connection, ends the look.
    const bool refused = s.lastReplyCode >= 400 && read.code != FtpResult::ServerClosed;
    if (!refused && failure != nullptr) *failure = read;
    return {};
}

QString WayText(FtpSeen::Way way) {
    switch (way) {
        case FtpSeen::Mlst: return QStringLiteral("by MLST");
        case FtpSeen::Size: return QStringLiteral("by SIZE");
        case FtpSeen::Listing: return QStringLiteral("by the listing");
        case FtpSeen::ReadBack: return QStringLiteral("read back");
        case FtpSeen::None: break;
    }
    return {};
}

QString SeenText(const QString& path, const FtpSeen& seen) {
    switch (seen.kind) {
        case FtpSeen::File:
            if (seen.size < 0) return path + QStringLiteral(", of a size that cannot be told");
            return path + QStringLiteral(" (") + QString::number(seen.size) +
                   QStringLiteral(" bytes)");
        case FtpSeen::Absent: return QStringLiteral("nothing under ") + path;
        case FtpSeen::Folder: return QStringLiteral("a folder under ") + path;
        case FtpSeen::Unknown: break;
    }
    return path + QStringLiteral(" (what stands there cannot be told)");
}

bool IsFolder(FtpSession& s, const QString& path) {
    std::vector<FtpSeen> seen(1);
    bool failed = false;
    if (s.OffersMlst(FolderOf(path))) {
        AskMlst(s, FolderOf(path), {path}, seen, failed, nullptr);
        if (seen.front().kind != FtpSeen::Unknown) return seen.front().kind == FtpSeen::Folder;
    }
    AskListing(s, FolderOf(path), {path}, seen);
    return seen.front().kind == FtpSeen::Folder;
}

}  // namespace Net
