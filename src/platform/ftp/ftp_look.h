// What stands under a few names of a server's folder, asked the ways servers answer: MLST where
// the server offers it (FEAT), else SIZE, else the folder's listing with its hidden names
// (LIST -a). FTP's 550 is "not available", missing or refused: a server may refuse to describe
// a name it still stores and renames (one whose rules keep names starting with a dot from being
// described), so a 550 to MLST or SIZE tells nothing: only a listing tells a name absent here
// (and the server's answer to RNFR of that very name, ftp_steps.h). Many servers leave names
// starting with a dot out of their listings: such a name missing from a listing that shows no
// other name starting with a dot cannot be told either.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ftp/ftp_session.h"

namespace Net {

struct FtpSeen {
    enum Kind { Absent, File, Folder, Unknown } kind = Unknown;
    qint64 size = -1;
    bool Holds(qint64 bytes) const { return kind == File && size == bytes; }
};

// What stands under each path (absolute) of folder; Unknown for whatever nothing told, and for
// every name once the connection failed (failure, when given, receives why).
std::vector<FtpSeen> Look(FtpSession& s, const QString& folder, const QStringList& paths,
                          FtpOutcome* failure = nullptr);

// Whether a folder stands under path: SIZE answers a folder as it answers a missing file.
bool IsFolder(FtpSession& s, const QString& path);

// The line's words for what a look saw under path: "path (N bytes)", "nothing under path", ...
QString SeenText(const QString& path, const FtpSeen& seen);

}  // namespace Net
