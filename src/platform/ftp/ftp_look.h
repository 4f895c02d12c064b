// What stands under a few names of a server's folder, asked the ways servers answer: MLST where
// the server offers it (FEAT), else SIZE, else the folder's listing with its hidden names
// (LIST -a). FTP's 550 is "not available", missing or refused: a server may refuse to describe
// a name it still stores and renames (one whose rules keep names starting with a dot from being
// described), so a 550 to MLST or SIZE tells nothing: only a listing tells a name absent here
// (and the server's answer to RNFR of that very name, ftp_steps.h). Many servers leave names
// starting with a dot out of their listings: such a name missing from a listing that shows no
// other name starting with a dot cannot be told either, nor a name that a listing line this
// program cannot read may hold. Where nothing tells a file's size, the file itself is read back.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ftp/ftp_session.h"

namespace Net {

struct FtpSeen {
    enum Kind { Absent, File, Folder, Unknown };
    enum Way { None, Mlst, Size, Listing, ReadBack };
    FtpSeen() = default;
    FtpSeen(Kind seenKind, qint64 seenSize, Way seenWay = None)
        : kind(seenKind), size(seenSize), way(seenWay) {}

    Kind kind = Unknown;
    qint64 size = -1;
    // The way that told it: the server's facts (MLST), its size reply (SIZE), its folder's
    // listing, or the file read back (RETR, its bytes counted).
    Way way = None;
    // Unknown because the server describes no name starting with a dot: it answers no MLST or SIZE
    // of it, and its listing, read whole, shows no such name. The same file may be seen under a
    // name without the dot.
    bool dotHidden = false;
    // What tells this file from another of the same size, where the server's facts tell it (the
    // unique fact of MLST): a rename keeps it. Empty where nothing told it.
    QByteArray id;
    bool Holds(qint64 bytes) const { return kind == File && size == bytes; }
    // A file whose size a look told.
    bool Sized() const { return kind == File && size >= 0; }
};

// What stands under each path (absolute) of folder; Unknown for whatever nothing told, and for
// every name once the connection failed (failure, when given, receives why).
std::vector<FtpSeen> Look(FtpSession& s, const QString& folder, const QStringList& paths,
                          FtpOutcome* failure = nullptr);

// Whether a folder stands under path: SIZE answers a folder as it answers a missing file.
bool IsFolder(FtpSession& s, const QString& path);

// The file at path (absolute) as the server sends it back (RETR), its bytes counted and dropped:
// for a file whose size no look tells. Unknown when the server would not send it (reply, when
// given, receives its answer); failure as for Look.
FtpSeen ReadBack(FtpSession& s, const QString& path, QString* reply = nullptr,
                 FtpOutcome* failure = nullptr);

// Whether what a look saw may be the upload that recordedId names (FtpJournalEntry::newId): false
// only where the server's facts tell two files apart, and they do.
inline bool SameId(const QString& recordedId, const FtpSeen& seen) {
    return recordedId.isEmpty() || seen.id.isEmpty() || recordedId.toUtf8() == seen.id;
}

// The line's words for what a look saw under path: "path (N bytes)", "nothing under path", ...
QString SeenText(const QString& path, const FtpSeen& seen);
// The words of the way a look told what it saw: "by MLST", "by SIZE", "by the listing", "read
// back"; empty for none.
QString WayText(FtpSeen::Way way);

}  // namespace Net
