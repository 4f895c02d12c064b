// What stands under a few names of a server's folder, asked the ways servers answer: MLST where
// the server offers it (FEAT), else SIZE, else the folder's listing with its hidden names
// (LIST -a). Many servers leave names starting with a dot out of a plain listing: such a name
// missing from a listing that shows no dot name at all cannot be told, it is not taken as absent.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/net/ftp_session.h"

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

}  // namespace Net
