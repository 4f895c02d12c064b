// The FTP component of an upload slot: connection settings, connect, cancel and disconnect, the
// listing of the current remote folder, the change of folder and the upload of a file. Each
// operation returns once it has ended, with 0 or an error code, while the caller's thread keeps
// handling its events; the transfer itself runs on a worker thread, and the component's events
// (progress, server replies, errors, cancel, time-out) arrive on the caller's thread. An upload
// replaces the server's file only once the new one is whole there, and a failure leaves the
// server's file as it was (ftp_replacement.h), unless the server refuses renames: then files go
// up under their final names, and a failure says that the live file is damaged.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/ftp_listing.h"

class QEventLoop;

namespace Net {

struct FtpSession;
struct FtpLeftover;

// An operation's result and, for a failure, its description.
struct FtpOutcome {
    int32_t code = 0;
    QString description;
};

// The component's results. A failure of the transfer library is 12000 plus its own code, so every
// failure is a result of 1 or more; the component's own conditions sit above the library's range.
namespace FtpResult {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t LibraryBase = 12000;
// The listing has no further entry: its normal end, not a failure.
inline constexpr int32_t NoMoreEntries = 12263;
inline constexpr int32_t NotConnected = 12301;
// An operation was asked while another one runs on the same connection.
inline constexpr int32_t Busy = 12302;
inline constexpr int32_t LocalFileUnreadable = 12303;
inline constexpr int32_t NoListingOpen = 12304;
// A remote path holding a control character, which would end a command to the server early.
inline constexpr int32_t BadRemotePath = 12305;
// The server refuses renames, so the file was written over the live one in place, and that
// failed: the server's file under that name is no longer whole.
inline constexpr int32_t LiveFileDamaged = 12306;
// The cancel asked by Cancel (or by a disconnect during an operation) stopped the operation, or
// the component holds a cancel (CancelAndHold) and did not start it.
inline constexpr int32_t Cancelled = LibraryBase + 42;
// No reply or no data within the time-out.
inline constexpr int32_t TimedOut = LibraryBase + 28;
}  // namespace FtpResult

// What a failed result comes down to, for whoever tells the user why.
enum class FtpFailure {
    HostUnknown,          // the server's name is known to no name server
    ServerUnreachable,    // nothing answers at the server's address and port
    LoginRefused,         // the server refused the user name or the password
    AccessRefused,        // the server refused a folder or a command on it
    FileRefused,          // the server refused to store the file
    PlacementRefused,     // the server refused to put the stored file in its place
    DiskFull,             // the server has no room left
    NotFound,             // the folder or file is not on the server
    TimedOut,             // nothing came back and nothing moved for the time-out
    ConnectionLost,       // the connection broke during the operation
    UnexpectedReply,      // the server answered in a way the protocol does not allow
    Cancelled,            // the operation was stopped on this side
    LocalFileUnreadable,  // the file to send could not be read here
    LibraryMissing,       // the transfer library could not be loaded or started
    NotConnected,
    Busy,
    BadRemotePath,
    LiveFileDamaged,  // a failed upload in place cut the server's live file
    Other,
};
FtpFailure FailureOf(int32_t result);

class FtpClient : public QObject {
    Q_OBJECT

public:
    explicit FtpClient(QObject* parent = nullptr);
    // May come while an operation runs (its window goes): the operation is stopped and returns
    // Cancelled without touching the component again; its worker keeps what it still uses.
    ~FtpClient() override;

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
    // The time-out the component works with: Timeout, or the usual bound in its place.
    int32_t TimeoutSeconds() const;

    // The description of the last failed operation: the library's text, with the server's last
    // reply when it had one.
    QString LastErrorDescription() const { return lastError_; }
    // The current remote folder ("/" separated, absolute), empty while not connected.
    QString RemoteFolder() const { return remoteFolder_; }
    bool Connected() const { return connected_; }
    bool Busy() const { return busy_; }

    // The name under which an upload reaches the server's folder until it is whole: hidden-looking,
    // so that it never stands for a file a station publishes.
    static QString TemporaryName(const QString& finalName);

    // Logs in and goes to the login folder; then puts right what an earlier session with the same
    // server (name, port and user) could not (OnRecovery tells each repair): an aside copy whose
    // final name is free goes back under it, other leftovers are removed.
    int32_t Connect();
    // Stops the operation under way (it then ends with Cancelled); raises OnCancel.
    void Cancel();
    // Cancels as Cancel does, and answers every later operation but Disconnect with Cancelled at
    // once until the next Disconnect: the program is closing, and no transfer may start and hold
    // it on a server. The upload under way still puts the server's live file back when it had set
    // it aside, and removes its temporary file, before it returns.
    void CancelAndHold();
    // Leaves the server; an operation under way is cancelled and waited for first. A server that
    // does not answer QUIT is cut off after a few seconds. 0 as well when there was no connection.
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
    // failure, at once or at the next session. A server that refuses renames gets the file under
    // its final name, and so every later file of the connection at once (OnRenameRefused).
    int32_t UploadFile(const QString& localPath, const QString& remotePath);

signals:
    void OnCancel();
    // Each final reply line of the server: its code and its text.
    void OnCommand(int32_t code, const QString& text);
    void OnError(int32_t code, const QString& description);
    // An upload begins: the name of the file being sent and its size in bytes, the origin of its
    // progress and speed.
    void OnTransferStart(const QString& name, qint64 size);
    // name: the file being sent; transferred: the bytes that have left this computer (not those
    // handed to the system, which may hold many); position: 0 to 100.
    void OnProgress(const QString& name, qint64 total, qint64 transferred, double position);
    void OnTimeout();
    // The server refused to rename an upload's temporary file (its reply): that file and the
    // connection's later ones go under their final names. Once per connection.
    void OnRenameRefused(const QString& reply);
    // The server's files were put right after a failure or at the start of a session: what was
    // done.
    void OnRecovery(const QString& text);
    // An operation's worker has ended (its events before this one have been delivered).
    void Idle();

private:
    using Outcome = FtpOutcome;

    // Runs job on a worker thread, with this thread handling its events until it has ended. With
    // cutAfterMs, the connection is cut off once the job has run that long. Nothing when the
    // component was destroyed meanwhile: the caller returns at once, touching nothing of it.
    std::optional<Outcome> Run(const std::function<Outcome(FtpSession&)>& job, int cutAfterMs = 0);
    int32_t Finish(const Outcome& outcome);
    // The server, port and user a session is with.
    QString ServerKey() const;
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
    QString lastError_;
    QString remoteFolder_;
    QString loginFolder_;
    bool listingOpen_ = false;
    std::deque<FtpEntry> listing_;
    // What each server still holds of failed replacements, for its next session to put right.
    std::map<QString, std::vector<FtpLeftover>> leftovers_;
};

}  // namespace Net
