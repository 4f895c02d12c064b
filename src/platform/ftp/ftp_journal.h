// What the FTP components have set aside or left on servers, written down before each step that
// changes a server's files, so that whatever a failure, a lost connection or the program's end
// leaves half done is put right later, in this run or the next: the earlier file put back under
// its name, or the files of the replacement removed. The file lives where the caller says (the
// program's settings folder); each write replaces it whole through a temporary file, and then its
// copy beside it (its name and ".copy"), which a damaged journal is read from instead. Only what
// an entry records is ever touched on a server: an aside copy goes back only with the size it had
// when this program set it aside.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace Net {

// Where one file of a set stands on the FTP road (README.md): its one state, changed only by
// Enter (ftp_steps.h), which writes it down before the step that follows it is sent.
enum class FtpState {
    Sending,       // its temporary file is being sent, or was, and is not yet seen whole there:
                   // the live file is untouched
    Staged,        // a look showed it whole under its temporary name: the live file is untouched
    SettingAside,  // the rename of the live file to the aside name is sent, its answer not read
    SetAside,      // the server said the live file went aside, and that the temporary file did
                   // not take its name: the final name holds nothing until the earlier file is back
    Placing,       // the rename of the temporary file onto the final name is sent: the live file
                   // is aside by the server's word, or there was none, or the rename replaces it
    Placed,        // the new file holds the final name, the earlier one waits aside
    Kept,          // the whole set is in place: the aside copy and the temporary file only go
    Gone,          // the entry leaves the journal (put back, removed, or settled): never stored
    PuttingBack,   // a repair's rename of the earlier file back onto its name, which the entry's
                   // own state awaits meanwhile: never stored
};

// The earlier file's size in an entry when there is none to put back: nothing stood under the
// final name, or the server replaced what stood there at once, as a rename onto it does; or the
// size of a live file that the server would not describe.
inline constexpr qint64 kNoEarlierFile = -1;
inline constexpr qint64 kEarlierReplaced = -2;
inline constexpr qint64 kEarlierSizeUnknown = -3;

struct FtpJournalEntry {
    QString server;  // "user@host:port"
    qint64 set = 0;  // the files that take their places together
    // Absolute paths on the server; aside is empty while no earlier file was set aside.
    QString final;
    QString temporary;
    QString aside;
    // The name a rename of the temporary file goes to, written down before the rename is sent and
    // cleared by its answer: until then the file stands under either name.
    QString moving;
    // What the set publishes, in its caller's words (an article): a repair that completes the set
    // later says that it is live, unmarked by its caller.
    QString publishes;
    qint64 earlierSize = -1;  // the live file's size when it was set aside
    qint64 newSize = -1;      // the upload's
    // What the server's facts told of the upload under its temporary name besides its size (its
    // unique fact), which a rename keeps: the file under the final name is known as this upload
    // by it, not by its size alone, where the server tells it. Empty where it does not.
    QString newId;
    // The file's state on the road.
    FtpState step = FtpState::Sending;
    // Facts a state keeps once it is left, which Enter sets with it. asideDone: the server said
    // the live file went aside (its rename answered 250, or a look after an unanswered one saw it
    // there), so the earlier file stands under aside by the server's word, whatever a later look
    // can see of a name starting with a dot (SetAside, and Placing, Placed and Kept after it).
    // seenWhole: a look showed the upload whole under its temporary name (Staged and every state
    // after it), so that the set's last file may take the live name at once.
    bool asideDone = false;
    bool seenWhole = false;
    // The set's last file, written down as its placement starts: once it took its place, every
    // file of the set did before it, and the set is in place.
    bool closesSet = false;
    // What a look showed under the final name once this file took it, where the server had kept
    // less than was sent (-1: nothing of the kind): that file is this program's own, to be replaced
    // by the earlier one or removed.
    qint64 cutSize = -1;

    // An earlier file that a failure must put back under its name: nothing else replaces that
    // name on the server until it has been.
    bool PutsBack() const {
        return !aside.isEmpty() && step != FtpState::Sending && step != FtpState::Staged &&
               step != FtpState::Kept;
    }
    bool SameFile(const FtpJournalEntry& other) const {
        return server == other.server && set == other.set && final == other.final;
    }
};

// The entry with its state as its flags tell it, where it was made the way earlier versions made
// it, a step beside the flags (Sending seen whole is Staged, SettingAside answered is SetAside),
// and the flags that its state implies.
FtpJournalEntry Settled(FtpJournalEntry e);

class FtpJournal {
public:
    // The journal of the file at nativePath, shared by every component of this process that
    // names the same file; read at the first opening. Empty: kept in memory only, which is taken
    // as a journal that cannot be written (Change is false). A file that cannot be read (cut,
    // empty, not a journal) is moved aside (its name and ".unreadable"), so that nothing is written
    // over it, and fault tells why; the journal then holds what its copy holds, or, without a whole
    // copy, the entries of the file that could still be read. What was read of a damaged journal
    // or of its copy, whether its file was damaged or missing, is written back at once, and fault
    // says so, once: a missing journal beside a whole copy was removed by someone, and what the
    // copy holds is acted on only once that is told.
    static std::shared_ptr<FtpJournal> Open(const QString& nativePath, QString& fault);

    // The entries of server (all of them for an empty server), in the order written.
    std::vector<FtpJournalEntry> Entries(const QString& server = {}) const;
    QStringList Servers() const;
    // What tells this copy of the program's temporary and aside names from those of another copy
    // publishing to the same servers (each with its own settings folder, as two computers of a
    // station have): a few letters made of the computer's name and the journal's place, the same
    // at each start, so that a journal lost still leaves the names this copy would use.
    QString Mark() const { return mark_; }
    // A set number that no entry holds.
    qint64 NewSet();

    // Adds or replaces the entries put (same server, set and final name), removes those dropped,
    // and writes the file and its copy. True once the journal file holds the change; false when it
    // could not be written, or there is no file (a journal kept in memory only): the journal in
    // memory holds the change all the same. fault says why either write failed, once
    // for a reason that goes on: a full disk fails every write until space is made, and is told at
    // the first, then again only after a write went through or for another reason.
    bool Change(const std::vector<FtpJournalEntry>& put, const std::vector<FtpJournalEntry>& drop,
                QString& fault);
    // Why the journal file could not be written the last time (the system's reason), empty once a
    // write went through.
    QString Unwritten() const;

private:
    explicit FtpJournal(const QString& nativePath);
    void Load(QString& fault);
    bool Save(QString& fault);

    const QString path_;
    const QString mark_;
    mutable std::mutex mutex_;
    std::vector<FtpJournalEntry> entries_;
    qint64 lastSet_ = 0;
    // Why the last write failed, told already; empty once one went through. unwritten_: the
    // system's reason, for the journal file itself.
    QString failing_;
    QString unwritten_;
};

}  // namespace Net
