// The connection of an FTP component and the requests made on it from the component's worker
// thread: libcurl's handles, the sockets the library holds, the replies read command by command,
// the watch that ends a request once nothing has moved for the time-out, and the events posted
// back to the component. The requests are ftp_session.cpp's; the watch of the sockets and the
// rules of an upload's data connection are ftp_data_watch.cpp's (Cut, Unsent, CloseDrained,
// DataLost, SettleUpload, DataRefused, DataJudged and the library's socket callbacks). Every step
// of the FTP road runs on it (README.md); nothing outside this layer sees it.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/eventloop/handed_over.h"
#include "platform/ftp/ftp_events.h"
#include "platform/ftp/ftp_journal.h"
#include "platform/ftp/ftp_outcome.h"

namespace Net {

class CurlOptions;

// A command sent on the control connection and the codes of the final replies that followed it
// (none: no answer came); its last reply line whole, and every line of its replies (a multi-line
// reply's inner lines among them).
struct FtpExchange {
    QByteArray command;
    QList<int> codes;
    QByteArray reply;
    QList<QByteArray> lines;
};

struct FtpSession {
    // --- The component's link: under ownerMutex, from any thread. ---
    // Cleared when the component goes: the events of a worker that outlives it go nowhere.
    std::mutex ownerMutex;
    FtpEvents* owner = nullptr;

    // --- The control flags: atomics, set from any thread, read by the worker at each step. ---
    std::atomic<bool> cancel{false};
    // No operation starts, and no connection opens but for the tidying of the operation that was
    // under way, while it is set (see CancelAndHold).
    std::atomic<bool> held{false};
    // The component is gone: nothing more is done for it, not even a tidying step.
    std::atomic<bool> abandoned{false};
    // A step that tidies up after a failure (a file put back, a temporary file removed): it
    // outlives a cancel and a hold; only the component's end stops it.
    std::atomic<bool> tidying{false};
    // The request under way was stopped or cut off: what the system still holds for the server
    // is dropped with each connection that closes, instead of going out after it.
    std::atomic<bool> discarding{false};

    // --- The settings a request is made with: copied on the calling thread before a worker starts
    // (and changed by a try's worker between its logins); read by the worker alone meanwhile. ---
    // The component's connection settings, copied whole (FtpLogin); the time-out there: seconds
    // without a reply and without a byte moved after which a request ends.
    FtpLogin login;
    // Where the operation writes down each step that changes the server's files, and the server's
    // key there ("user@host:port").
    std::shared_ptr<FtpJournal> journal;
    QString serverKey;

    // --- The worker's own: its connection and the state of its request, which no other thread
    // touches; Begin clears the request's part before each request. ---
    CURL* curl = nullptr;
    // Holds the connection while no request is under way.
    CURLM* multi = nullptr;
    // What the connection's server offers (FEAT), asked once per connection.
    bool featuresAsked = false;
    bool mlst = false;
    QByteArray pendingLine;
    QByteArray lastReply;
    int lastReplyCode = 0;
    QList<FtpExchange> exchanges;
    QByteArray body;
    // The bytes of a file read back (Count), counted, not kept.
    qint64 counted = 0;
    // The servers whose listing held a line this component could not read: told once each.
    QStringList unreadTold;
    std::FILE* source = nullptr;
    QString transferName;
    qint64 transferTotal = 0;
    qint64 lastReported = -1;
    int64_t lastProgressMs = 0;
    // The upload's bytes handed to the system so far, and whether the end of its data is held
    // back from the library while the system still sends what it holds; then whether the server's
    // system has acknowledged the whole upload.
    qint64 handedOver = 0;
    qint64 received = 0;
    bool holdingEnd = false;
    bool wholeAcked = false;
    // The last sign of life of the request (a reply line, a byte that reached the server or came
    // from it), the bytes moved until then, and whether the request ended for want of one.
    int64_t lastSignMs = 0;
    qint64 lastMoved = -1;
    bool silent = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // --- The sockets and the watch of the upload's data connection (ftp_data_watch.cpp): under
    // socketsMutex, which Cut takes from any thread to reach the sockets, and which the worker
    // holds while it decides from them; the watch's findings are read by the worker alone once
    // its request is over. ---
    // The sockets the library holds open; the lock also keeps a socket from being cut off once its
    // number may belong to another file.
    std::mutex socketsMutex;
    std::vector<curl_socket_t> sockets;
    // Data connections the library has closed while the system still held bytes of theirs on the
    // way to the server: kept until those bytes are through, so that what was sent can still be
    // told, and closed then.
    std::vector<curl_socket_t> draining;
    // The upload's data connection in passive mode (in active mode the library accepts it itself,
    // out of sight): watched for a reset from the server, and kept open once the library closes
    // it until the server's answer to its end has been judged, so that a reset that comes after
    // the library's close is still seen. Whether this side has ended its data.
    curl_socket_t dataSocket = CURL_SOCKET_BAD;
    bool dataShut = false;
    // The control connection's socket, where a server's answer may wait once the data connection
    // is lost; whether the request has looked for that answer.
    curl_socket_t controlSocket = CURL_SOCKET_BAD;
    bool waitingAnswerRead = false;
    // Why the upload's data connection did not bring the server the whole file (empty: nothing
    // seen against it); it makes the request fail, whatever the server answered.
    QString dataFault;

    ~FtpSession();

    // Hands f the component's events on its thread, if the component is still there, with the
    // values carried made the component's own (EventLoop::PostTo).
    template <class F, class... Carried>
    void Post(F&& f, const Carried&... carried) {
        std::lock_guard lock(ownerMutex);
        if (owner == nullptr) return;
        EventLoop::PostTo(
            owner,
            [owner = owner, f = std::forward<F>(f)](const Carried&... values) {
                f(owner, values...);
            },
            carried...);
    }

    // From the component's destructor: the operation under way, if any, stops at once and its
    // events are dropped; the session goes with the last of the two to let it go.
    void Abandon();

    // The URL of an absolute path on the server.
    QByteArray Url(const QString& absolutePath, bool folder) const;

    // Logs in (a request without a body on the login folder); the login folder into entry.
    FtpOutcome LogIn(QString& entry);
    // One request on the connection: setup adds what this operation needs to the common options.
    // A failure raises the component's error event unless report is false; a request that ended
    // for silence raises its time-out event in any case.
    FtpOutcome Perform(const QByteArray& url, const std::function<void(CurlOptions&)>& setup,
                       bool report = true);
    // Commands sent as they stand, in folder (absolute), on the connection or on a new one when
    // it was lost (also when it is found lost before any of them is answered); the paths they
    // name are absolute. A command starting with "*" may fail without ending the list.
    FtpOutcome Quote(const QString& folder, const QStringList& commands, bool report);
    // The LIST answer of folder (absolute) into body; with hidden, asked with "-a", which many
    // servers take for the names they leave out of a plain listing.
    FtpOutcome List(const QString& folder, bool report, bool hidden = false);
    // The file at path (absolute) read back (RETR), its bytes counted into counted and dropped.
    FtpOutcome Count(const QString& path);
    // What the last request's exchange for command shows, searched from its end: nullptr when the
    // command was never sent.
    const FtpExchange* ExchangeOf(const QByteArray& command) const;
    // Whether the server offers MLST, asked with FEAT (from folder, absolute) on this connection
    // the first time.
    bool OffersMlst(const QString& folder);

    // Writes down entries put and dropped in the journal; a failed write is told through the
    // component's journal event (the memory keeps the change). True once the journal file holds
    // the change (never without a journal, or with one kept in memory only): a step that needs a
    // later put-back is taken only then.
    bool Note(const std::vector<FtpJournalEntry>& put,
              const std::vector<FtpJournalEntry>& drop = {});

    // Raises the error event of a failed outcome.
    void Report(const FtpOutcome& outcome);

    // From any thread: every wait on the connection ends at once, as if the server had closed it.
    void Cut();
    // Ends the connection: the library sends QUIT and waits for the answer.
    void Close();
    // Leaves the connection without a word to the server (it may be stuck on a reply that never
    // comes): the next request opens a new one.
    void Drop();

    // The bytes the system still holds on their way to the server, on every connection.
    qint64 Unsent();
    // Closes the data connections whose bytes are all through (every one with all, dropping
    // what they still hold while discarding); the upload's own only with all.
    void CloseDrained(bool all);
    // Whether the upload's data connection was reset or failed: the reason, with the bytes that
    // had reached the server, goes into dataFault the first time, and the server's answer waiting
    // on the control connection, if any comes within a moment, is read as a reply.
    bool DataLost();

    // The read function of an upload: the next bytes of source.
    static size_t OnRead(char* buffer, size_t size, size_t count, void* user);

private:
    // The longest wait of a request's loop between two looks at its connection.
    static constexpr int kStepMs = 10;
    // "Service not available, closing control connection", which a server may answer to anything.
    static constexpr int kReplyClosing = 421;
    // "Can't open data connection": the server could not make this one; the next may do.
    static constexpr int kReplyNoDataConnection = 425;
    // The steady clock, in milliseconds.
    static int64_t NowMs();

    // Readies the handle for a request: its state cleared, the common options and setup's set;
    // false (the library's refusal in refused) when the library would not take them whole.
    bool Begin(const QByteArray& url, const std::function<void(CurlOptions&)>& setup,
               FtpOutcome& refused);
    CURLcode Transfer();
    // After the server has answered the end of an upload: waits, bounded, until its data
    // connection shows the bytes acknowledged or reset; aborted when the request is stopped.
    CURLcode SettleUpload();
    bool DataLostLocked();
    void ReadWaitingAnswer(curl_socket_t control);
    // The server could not open the request's data connection (425).
    bool DataRefused(CURLcode code) const;
    // The outcome of a request whose upload's data connection was found lost, into outcome; false
    // where another rule gives it (the server could not open the connection, or closed).
    bool DataJudged(CURLcode code, FtpOutcome& outcome) const;
    FtpOutcome Judge(CURLcode code) const;
    FtpOutcome Unloaded(bool report);
    // A sign of life of the request.
    void Stir();
    // The bytes of the upload that have left this computer, and what moved (a change of that or of
    // the bytes received is a sign of life).
    qint64 Through();
    void WatchSending();
    // The request has had no sign of life for the time-out, and once the server's system has
    // acknowledged the whole upload, for the time its program may still take to read it.
    bool SilenceOver() const;
    int64_t SilenceBoundMs() const;
    // The request was stopped from this side (a cancel, or the component's end while tidying).
    bool Stopped() const;
    // The request ended on a reply of the server's: the connection is where the protocol expects.
    static bool Answered(CURLcode code);
    // The request's connection was lost before the server answered any of its commands.
    bool LostUnanswered(const FtpOutcome& outcome) const;

    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnCount(char* data, size_t size, size_t count, void* user);
    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user);
    static int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);
    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address);
    static int OnCloseSocket(void* user, curl_socket_t fd);
};

// The folder of an absolute path ("" for the root).
QString FolderOf(const QString& path);
// The names of a path's folders and file, "." and ".." resolved.
QStringList PathSegments(const QString& path);

}  // namespace Net
