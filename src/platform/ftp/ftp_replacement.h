// How the uploads of a set take the places of the server's live files without ever leaving a
// final name empty or cut for good: each file goes first under a temporary name, and counts as
// sent only once a look shows it there at the size sent (a server that does not describe names
// starting with a dot gets it under a temporary name without the dot, where it can be seen; where
// no look tells its size, it is read back); once every one is there, each takes its final name in
// turn, the last one last, and is looked at there: a file seen at another size than was sent, or
// another file than the one sent, fails the set. The live file (but the last one's, which the
// server may replace at once once it was seen whole, and which is sent again should that rename
// cut it) is renamed to an aside name first, so that a failure of any later step can put every
// earlier file back; it is set aside only once the journal holds
// the step on disk (ftp_journal.h): without the journal, the upload replaces it at once where the
// server allows, or the set fails first. Each step is judged on its own reply; a rename that went
// unanswered by the server's answer to RNFR of its source, and the set goes on or back by it, or
// waits whole for a later repair (ftp_repair.h) where nothing answers. A server that refuses
// names starting with a dot gets names without it; one that refuses renames gets the files under
// their final names.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/ftp/ftp_journal.h"
#include "platform/ftp/ftp_session.h"

namespace Net {

// One file to send: its final path (absolute), its size, and the store of the local file to a
// remote path.
struct FtpUpload {
    QString final;
    qint64 size = 0;
    std::function<FtpOutcome(const QString& remote)> store;
};

// How the connection's server takes names and renames, as its answers have shown.
struct FtpManners {
    bool plainNames = false;      // it refuses names starting with a dot
    bool renamesRefused = false;  // it refuses renames: files go under their final names
    // It does not describe names starting with a dot: temporary names go without it, so that each
    // file is seen whole before it takes its place.
    bool plainTemporary = false;
    // What this copy of the program's temporary and aside names carry (FtpJournal::Mark), so that
    // two copies publishing the same files never take each other's.
    QString mark;
};

// The temporary and aside names of a final path (".name.MARK.part", ".name.MARK.old"), with a
// leading dot unless plain.
QString TemporaryPath(const QString& finalPath, bool plain, const QString& mark);
QString AsidePath(const QString& finalPath, int index, bool plain, const QString& mark);

// Sends the upload under its temporary name and looks at what the server holds there; entry (its
// server and set given) becomes the file's journal entry. A server that refuses the temporary name
// itself gets it without its dot, and so does one that does not describe it, where a look then
// tells its size. held: the size the server shows under the temporary name, -1 when it tells
// none.
FtpOutcome Stage(FtpSession& s, const FtpUpload& upload, FtpManners& manners,
                 FtpJournalEntry& entry, qint64& held);
// The staged files take their final names, in order; uploads are the same files, sent again in
// place should the server turn out to refuse renames. Any failure puts back what the set had
// replaced so far and removes its temporary files; what cannot be done at once stays in the
// journal, the whole set where whether its last rename was done cannot be told yet, and left
// receives what each final name holds then.
FtpOutcome PlaceSet(FtpSession& s, std::vector<FtpJournalEntry>& staged,
                    const std::vector<FtpUpload>& uploads, FtpManners& manners,
                    std::vector<FtpLeft>& left);
// Removes the temporary files of staged files that will not be placed.
void Discard(FtpSession& s, const std::vector<FtpJournalEntry>& staged);
// Sends the file straight under its final name, on a server that refuses renames. A failure that
// cut a live file there ends with LiveFileDamaged; a file that was not there before is removed.
// held as for Stage.
FtpOutcome UploadInPlace(FtpSession& s, const FtpUpload& upload, qint64& held);

}  // namespace Net
