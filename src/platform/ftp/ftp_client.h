// The FTP component of an upload slot: connection settings, connect, cancel and disconnect, the
// listing of the current remote folder, the change of folder and the upload of a file. Each
// operation returns once it has ended, with 0 or an error code, while the caller's thread keeps
// handling its events; the transfer itself runs on a worker thread, and the component's events
// (progress, server replies, errors, cancel, time-out) arrive on the caller's thread. Uploads
// replace the server's files only once the new ones are whole there, all of a set together, and a
// failure leaves the server's files as they were (ftp_replacement.h), unless the server refuses
// renames: then files go up under their final names, and a failure says that the live file is
// damaged. What a failure leaves half done on a server is written down in a journal
// (ftp_journal.h) and put right at once, or later by tries of the component's own in this run, at
// the start of the next and at each connection to that server. The component's methods are in
// ftp_client.cpp, but for its own tries (FoundLogins, RepairAtStart, PutBackWhen, the retry
// schedule and its ticks), which are in ftp_client_retries.cpp.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ftp/ftp_events.h"
#include "platform/ftp/ftp_journal.h"
#include "platform/ftp/ftp_listing.h"
#include "platform/ftp/ftp_outcome.h"

class QEventLoop;
class QTimer;

namespace Net {

struct FtpSession;

// The steady clock (milliseconds; never stepped, whatever the time of day does) that the
// component's own tries are timed on; tests put in its place one they move. Returns the clock
// replaced; nullptr gives back the real one.
using RetryClock = int64_t (*)();
RetryClock SetRetryClock(RetryClock clock);

class FtpClient : public FtpEvents {
    Q_OBJECT

public:
    explicit FtpClient(QObject* parent = nullptr);
    // May come while an operation runs (its window goes): the operation is stopped and returns
    // Cancelled without touching the component again; its worker keeps what it still uses.
    ~FtpClient() override;

    // A stopped operation notices its stop within a few milliseconds; one caught in a wait the
    // library does not interrupt has its connection cut off after this long.
    static constexpr int kStopCutMs = 2000;

    // Connection settings, read at each connect. Timeout: seconds of silence allowed: an
    // operation fails once no reply has come and no byte has moved for that long, however long
    // the whole of it takes; 0 or less gives the usual bound, so that a server that never answers
    // cannot hold the program.
    static constexpr int32_t kDefaultTimeoutSeconds = 60;
    QString ServerName;
    int32_t Port = 21;
    int32_t Timeout = 60;
    QString UserName;
    QString Password;
    bool Passive = false;
    // What the sets sent from now on publish, in the caller's words ("the article ART00001 of the
    // emission POD00001"), kept in their journal entries: a repair that completes such a set
    // later, after the operation that sent it failed, says that it is live and unmarked.
    QString Publishes;
    // The time-out the component works with: Timeout, or the usual bound in its place.
    int32_t TimeoutSeconds() const;
    // What a repair could not put right (an earlier file aside, a file left on the server) is
    // tried again on the component's own: every RetryIntervalMs for RetryWindowMs after the
    // failure, then with a pause that doubles at each try up to RetryLongestPauseMs, for as long
    // as anything of it stays; and at each connection to its server.
    int RetryIntervalMs = 30 * 1000;
    int RetryWindowMs = 15 * 60 * 1000;
    int RetryLongestPauseMs = 10 * 60 * 1000;

    // The journal's file (a path in the suite's Windows form; empty: in memory only), read now:
    // its entries are put right at the next connection to their servers.
    void SetJournal(const QString& path);
    // Finds the logins the site holds for a server the journal names (its name, port and user),
    // in the order to try them: a try of the component's own that one of them cannot make (the
    // server refuses its password) makes it with the next. None when none is known.
    using LoginFinder = std::function<std::vector<FtpLogin>(const QString& server, int32_t port,
                                                            const QString& user)>;
    void SetLoginFinder(LoginFinder finder) { finder_ = std::move(finder); }
    // Tries at once, and then as after a failure, to put right what the journal holds for every
    // server whose login the finder knows; the others wait for a connection to their server.
    void RepairAtStart();

    // The description of the last failed operation: the library's text, with the server's last
    // reply when it had one.
    QString LastErrorDescription() const { return lastError_; }
    // The server's last reply line of the last failed operation (empty when none came).
    QString LastServerReply() const { return lastReply_; }
    // The current remote folder ("/" separated, absolute), empty while not connected.
    QString RemoteFolder() const { return remoteFolder_; }
    bool Connected() const { return connected_; }
    bool Busy() const { return busy_; }

    // The name under which an upload reaches the server's folder until it is whole: hidden-looking,
    // so that it never stands for a file a station publishes (the server may refuse the dot: the
    // name then goes without it), and marked with this copy of the program's Mark, so that another
    // copy publishing the same file at the same time never takes it. AsideName: the first name the
    // live file goes under while the new one takes its place.
    QString TemporaryName(const QString& finalName) const;
    QString AsideName(const QString& finalName) const;
    // What this copy's temporary and aside names carry: its journal's (FtpJournal::Mark).
    QString Mark() const;

    // Logs in and goes to the login folder; then puts right what the journal holds for the server
    // (name, port and user), whatever session left it (OnRecovery tells each repair): an earlier
    // file this program set aside goes back under its name, other leftovers are removed. A try of
    // the component's own under way is stopped first.
    int32_t Connect();
    // Stops the operation under way (it then ends with Cancelled); raises OnCancel.
    void Cancel();
    // Cancels as Cancel does, and answers every later operation but Disconnect with Cancelled at
    // once until the next Disconnect: the program is closing, and no transfer may start and hold
    // it on a server. The upload under way still puts the server's live file back when it had set
    // it aside, and removes its temporary file, before it returns.
    void CancelAndHold();
    // Leaves the server; an operation under way is cancelled and waited for first, and files sent
    // but not put in place are removed. A server that does not answer QUIT is cut off after a few
    // seconds. 0 as well when there was no connection.
    int32_t Disconnect();

    // Reads the listing of folder (empty: the current folder; parse must be true, the entries are
    // always parsed); then ReadDirectory gives one entry per call and NoMoreEntries at the end.
    int32_t OpenDirectory(const QString& folder, bool parse);
    int32_t ReadDirectory(FtpEntry& entry);
    void CloseDirectory();
    // Goes to a folder: a name in the current folder, "..", or an absolute path.
    int32_t ChangeDirectory(const QString& folder);
    // Sends a local file (a path in the suite's Windows form) to a remote path: absolute, or
    // relative to the login folder, whatever folder the connection is in. The file goes under its
    // temporary name and takes the remote path once whole (ftp_replacement.h): the server's
    // previous file stays whole under its name until then, and is back under it after any
    // failure, at once or later. A server that refuses renames gets the file under its final
    // name, and so every later file of the connection at once (OnRenameRefused).
    int32_t UploadFile(const QString& localPath, const QString& remotePath);
    // A set of files that take their places together: each is sent under its temporary name
    // (the server's live files untouched), then PlaceStaged puts them all in place in the order
    // they were sent, or none: a failure puts back every live file already replaced. Discard
    // removes the files sent of a set that is not to be placed. On a server known to refuse
    // renames, StageFile sends the file under its final name at once.
    int32_t StageFile(const QString& localPath, const QString& remotePath);
    int32_t PlaceStaged();
    int32_t DiscardStaged();
    bool HasStaged() const { return !staged_.empty(); }
    // The size the server showed for the last file sent by StageFile or UploadFile, once it was
    // stored; -1 when the server tells none (the store's own answer then stood for it).
    qint64 SizeOnServer() const { return sizeOnServer_; }
    // What each final name of the last set that did not take its place holds (PlaceStaged or
    // UploadFile failed), in the order the files were sent; empty where the set never started to
    // take its place.
    const std::vector<FtpLeft>& LeftOnServer() const { return left_; }
    // When an earlier file that waits aside on the current server is tried again: the next try
    // of the component's own and the tries after it, or "the next connection to this server".
    QString PutBackWhen() const;

private:
    using Outcome = FtpOutcome;

    // Runs job on a worker thread, with this thread handling its events until it has ended. With
    // cutAfterMs, the connection is cut off once the job has run that long. Nothing when the
    // component was destroyed meanwhile: the caller returns at once, touching nothing of it.
    std::optional<Outcome> Run(const std::function<Outcome(FtpSession&)>& job, int cutAfterMs = 0);
    // Hands the session the login and the journal of the operation to come.
    void Prepare(FtpSession& s, const FtpLogin& login);
    int32_t Finish(const Outcome& outcome);
    // The login of the connection settings, and the server, port and user a session is with.
    FtpLogin Login() const;
    QString ServerKey() const { return Login().Key(); }
    // The checks every operation on a connection starts with: 0, or the refusal's result.
    int32_t Refusal();
    // The put-backs tried on the component's own (ftp_client_retries.cpp).
    struct RetryPlan;
    void Aside(const QString& server, const QString& aside, const QString& final,
               const QString& reason);
    void Leftover(const QString& server, const QString& path, const QString& reason);
    // Tells that a file (path; what: its words) stays on server, and until when.
    void Stays(const QString& server, const QString& path, const QString& what,
               const QString& reason);
    // The plan of server's tries, made now when there is none and a login is known; nullptr
    // when the tries cannot be made.
    RetryPlan* PlanFor(const QString& server);
    std::vector<FtpLogin> FoundLogins(const QString& server) const;
    // The pause after the try just made, and the next try's moment.
    void Reschedule(RetryPlan& plan, qint64 now) const;
    // When the next try comes, and how the tries go on.
    QString NextTry(const RetryPlan& plan, qint64 now) const;
    // Sets the timer for the plan due first.
    void ScheduleRetry();
    void RetryTick();
    void StartRetry(const QString& server);
    // worked: the index of the login that was let in, -1 for none.
    void RetryEnded(const QString& server, int worked);
    // A try of the component's own under way is stopped and waited for.
    bool StopRetry();
    // The refusal of an operation asked while the component holds its cancel.
    int32_t Refused();
    // Waits (events running) for the operation under way to end; false when it did not.
    bool WaitIdle();
    QString Resolve(const QString& folder) const;

    // Shared with the operation under way, which keeps it should the component go first.
    std::shared_ptr<FtpSession> session_;
    // The local loop of the operation under way, which owns its timers.
    QEventLoop* runLoop_ = nullptr;
    bool busy_ = false;
    bool connected_ = false;
    // The server refused a rename on this connection: uploads go under their final names.
    bool plainUploads_ = false;
    // The server refused names starting with a dot on this connection.
    bool plainNames_ = false;
    // The server does not describe names starting with a dot on this connection: temporary names
    // go without it.
    bool plainTemporary_ = false;
    qint64 sizeOnServer_ = -1;
    std::vector<FtpLeft> left_;
    QString lastError_;
    QString lastReply_;
    QString remoteFolder_;
    QString loginFolder_;
    bool listingOpen_ = false;
    std::deque<FtpEntry> listing_;
    // The files of the set being sent, in order, with their journal entries.
    struct StagedFile {
        QString local;
        FtpJournalEntry entry;
    };
    std::vector<StagedFile> staged_;
    qint64 set_ = 0;
    std::shared_ptr<FtpJournal> journal_;
    LoginFinder finder_;
    // The login of the last operation run.
    FtpLogin lastLogin_;
    // The servers whose files are tried again, on the steady clock of SetRetryClock.
    struct RetryPlan {
        // In the order to try them, the one that was last let in first.
        std::vector<FtpLogin> logins;
        qint64 sinceMs = 0;  // the failure the tries began with
        qint64 pauseMs = 0;  // the last pause between two tries
        qint64 dueMs = 0;    // the next try
        int tries = 0;
        // Found in the journal at the start of this run, and not yet tried.
        bool atStart = false;
        // A try is under way; it has set the next one already; the paths it told as staying.
        bool trying = false;
        bool rescheduled = false;
        QStringList told;
    };
    std::map<QString, RetryPlan> retries_;
    QTimer* retryTimer_ = nullptr;
    // The worker of a try of the component's own, which runs without a local loop.
    std::thread retryWorker_;
    bool retrying_ = false;
};

}  // namespace Net
