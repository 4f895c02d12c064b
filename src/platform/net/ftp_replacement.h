// How an upload takes the place of the server's live file without ever leaving its final name
// empty or cut: the new file goes under a temporary name, the live one (when the server will not
// rename onto it) under an aside name, each step judged on its own reply; a step that went
// unanswered is judged by looking at the server afterwards, on a new connection. Whatever cannot
// be put right at once is left as a note for the next session with the server, which puts an
// aside file back under its free final name, or removes it and any temporary file.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/net/ftp_session.h"

namespace Net {

// A file of the replacement's left on the server: an aside copy of final, or a temporary file.
struct FtpLeftover {
    QString path;  // absolute
    QString final;
    bool aside = false;
};

// One upload: its final and temporary names (absolute), its size, and the store of the local
// file to a remote path.
struct FtpUpload {
    QString final;
    QString temporary;
    qint64 size = 0;
    std::function<FtpOutcome(const QString& remote)> store;
};

// The aside names of a live file, in the order they are tried.
QString AsideName(const QString& finalPath, int index);

// Sends the file and puts it in the live file's place. When the server turns out to refuse
// renames (a rename of the upload's own temporary file onto a free name refused), refusal
// receives its reply and the file goes under its final name in place, as UploadInPlace does.
FtpOutcome UploadReplacing(FtpSession& s, const FtpUpload& upload, QString& refusal,
                           std::vector<FtpLeftover>& leftovers);
// Sends the file straight under its final name, on a server that refuses renames. A failure that
// cut a live file there ends with LiveFileDamaged; a file that was not there before is removed.
FtpOutcome UploadInPlace(FtpSession& s, const FtpUpload& upload);
// Puts right what earlier sessions left, keeping in leftovers what still cannot be; each repair
// is told through the component's recovery event.
void TidyLeftovers(FtpSession& s, std::vector<FtpLeftover>& leftovers);

}  // namespace Net
