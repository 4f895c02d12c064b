// The FTP component of ftp_client.h on libcurl. One easy handle and one multi handle per component
// keep the control connection between operations; each operation performs its requests on it from a
// worker thread (never two at once), while the calling thread runs a local event loop that delivers
// the worker's events in order and ends when the worker has. The component opens and closes the
// library's sockets itself, so that a wait the library would not end (a server that never answers
// QUIT, a cancel it does not notice) can be cut off from the calling thread. The session is shared
// between the component and the operation under way: a component destroyed during an operation
// stops its worker and leaves the session to it.
#include "platform/net/ftp_client.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDate>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/curl_calls.h"
#include "platform/net/curl_options.h"
#include "platform/net/net_init.h"
#include "platform/paths/path_mapper.h"

namespace Net {

namespace {

// Progress events are spaced out: the panel repaints at each one.
constexpr int64_t kProgressSpacingMs = 100;
// A cancelled operation notices its cancel within a second (the library's progress calls); one
// caught in a wait the library does not interrupt has its connection cut off after this long.
constexpr int kCancelCutMs = 2000;
// A disconnect waits for the operation under way to end: its time-out and this margin at most.
constexpr int kCancelGraceMs = 5000;
// How long a disconnect lets the server answer QUIT, and while the component holds a cancel (the
// program is closing).
constexpr int kQuitWaitMs = 3000;
constexpr int kHeldQuitWaitMs = 1000;
// A step that tidies up after a failure (a removal, a file put back) is one short try, a new
// connection included.
constexpr long kTidyBoundMs = 5000;
// The longest wait of a request's loop between two looks at its connection.
constexpr int kStepMs = 10;
// The server's reply to an accepted RNFR: it waits for the new name.
constexpr int kReplyRenamePending = 350;

// The name the live file takes while its replacement is renamed into its place.
QString AsideName(const QString& finalName) {
    return QLatin1Char('.') + finalName + QStringLiteral(".old");
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QStringList Segments(const QString& path) {
    QStringList out;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << part;
    }
    return out;
}

// path relative to base unless it is absolute; the result is absolute and normalised.
QString ResolveFrom(const QString& base, const QString& path) {
    const QString joined =
        path.startsWith(QLatin1Char('/')) ? path : base + QLatin1Char('/') + path;
    return QLatin1Char('/') + Segments(joined).join(QLatin1Char('/'));
}

// The folder of an absolute path ("" for the root).
QString FolderOf(const QString& path) {
    return path.section(QLatin1Char('/'), 0, -2);
}

// A control character would end a command early and let the rest pass as another one.
bool HasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}  // namespace

static_assert(FtpResult::Cancelled == FtpResult::LibraryBase + CURLE_ABORTED_BY_CALLBACK);
static_assert(FtpResult::TimedOut == FtpResult::LibraryBase + CURLE_OPERATION_TIMEDOUT);

FtpFailure FailureOf(int32_t result) {
    switch (result) {
        case FtpResult::NotConnected: return FtpFailure::NotConnected;
        case FtpResult::Busy: return FtpFailure::Busy;
        case FtpResult::LocalFileUnreadable: return FtpFailure::LocalFileUnreadable;
        case FtpResult::BadRemotePath: return FtpFailure::BadRemotePath;
        default: break;
    }
    switch (CURLcode(result - FtpResult::LibraryBase)) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return FtpFailure::HostUnknown;
        case CURLE_COULDNT_CONNECT: return FtpFailure::ServerUnreachable;
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_PASS_REPLY: return FtpFailure::LoginRefused;
        case CURLE_REMOTE_ACCESS_DENIED: return FtpFailure::AccessRefused;
        case CURLE_UPLOAD_FAILED: return FtpFailure::FileRefused;
        case CURLE_QUOTE_ERROR: return FtpFailure::PlacementRefused;
        case CURLE_REMOTE_DISK_FULL: return FtpFailure::DiskFull;
        case CURLE_REMOTE_FILE_NOT_FOUND: return FtpFailure::NotFound;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT: return FtpFailure::TimedOut;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_ACCEPT_FAILED: return FtpFailure::ConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_PORT_FAILED: return FtpFailure::UnexpectedReply;
        case CURLE_ABORTED_BY_CALLBACK: return FtpFailure::Cancelled;
        case CURLE_READ_ERROR: return FtpFailure::LocalFileUnreadable;
        case CURLE_FAILED_INIT: return FtpFailure::LibraryMissing;
        default: return FtpFailure::Other;
    }
}

struct FtpClient::Session {
    // Cleared when the component goes: the events of a worker that outlives it go nowhere.
    std::mutex ownerMutex;
    FtpClient* owner = nullptr;
    std::atomic<bool> cancel{false};
    // No operation starts, and no connection opens but for the tidying of the operation that was
    // under way, while it is set (see CancelAndHold).
    std::atomic<bool> held{false};
    // The component is gone: nothing more is done for it, not even a tidying step.
    std::atomic<bool> abandoned{false};
    CURL* curl = nullptr;
    // Holds the connection while no request is under way.
    CURLM* multi = nullptr;

    // The settings of the operation under way, copied on the calling thread.
    QString server;
    int32_t port = 21;
    int32_t timeout = 60;
    QByteArray user;
    QByteArray password;
    bool passive = false;

    // Worker-side state of one request.
    QByteArray pendingLine;
    QByteArray lastReply;
    int lastReplyCode = 0;
    QList<int> replyCodes;
    // A tidying step after a failure, which outlives a cancel and a hold: only the component's
    // end stops it.
    std::atomic<bool> tidying{false};
    QByteArray body;
    std::FILE* source = nullptr;
    QString transferName;
    qint64 transferTotal = 0;
    qint64 lastReported = -1;
    int64_t lastProgressMs = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The sockets the library holds open; the lock also keeps a socket from being cut off once its
    // number may belong to another file.
    std::mutex socketsMutex;
    std::vector<curl_socket_t> sockets;

    ~Session() {
        Cut();
        Close();
    }

    // Hands f the component on its thread, if it is still there.
    template <class F>
    void Post(F&& f) {
        std::lock_guard lock(ownerMutex);
        if (owner == nullptr) return;
        QMetaObject::invokeMethod(
            owner, [owner = owner, f = std::forward<F>(f)] { f(owner); }, Qt::QueuedConnection);
    }

    // From the component's destructor: the operation under way, if any, stops at once and its
    // events are dropped; the session goes with the last of the two to let it go.
    void Abandon() {
        {
            std::lock_guard lock(ownerMutex);
            owner = nullptr;
        }
        abandoned = true;
        held = true;
        cancel = true;
        Cut();
    }

    QByteArray Url(const QString& absolutePath, bool folder) const {
        QByteArray url = "ftp://" + QUrl::toPercentEncoding(server, ":[]") + ':' +
                         QByteArray::number(port) + "/%2F";
        const QStringList parts = Segments(absolutePath);
        QList<QByteArray> encoded;
        for (const QString& part : parts) encoded << QUrl::toPercentEncoding(part);
        url += encoded.join('/');
        if (folder && !parts.isEmpty()) url += '/';
        return url;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* s = static_cast<Session*>(user);
        const size_t n = size * count;
        s->pendingLine += QByteArray(data, qsizetype(n));
        qsizetype end;
        while ((end = s->pendingLine.indexOf('\n')) >= 0) {
            const QByteArray line = s->pendingLine.left(end).trimmed();
            s->pendingLine.remove(0, end + 1);
            // A reply's last line is its code and a blank; "213-" lines continue it.
            if (line.size() < 3 || (line.size() > 3 && line[3] != ' ')) continue;
            bool ok = false;
            const int code = line.left(3).toInt(&ok);
            if (!ok) continue;
            const QString text = QString::fromUtf8(line.mid(4));
            s->lastReply = line;
            s->lastReplyCode = code;
            s->replyCodes << code;
            s->Post([code, text](FtpClient* owner) { emit owner->OnCommand(code, text); });
        }
        return n;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* s = static_cast<Session*>(user);
        s->body.append(data, qsizetype(size * count));
        return size * count;
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
        auto* s = static_cast<Session*>(user);
        const size_t n = std::fread(buffer, size, count, s->source);
        if (n == 0 && std::ferror(s->source)) return CURL_READFUNC_ABORT;
        return n;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
        auto* s = static_cast<Session*>(user);
        if ((s->tidying ? s->abandoned : s->cancel).load()) return 1;
        if (s->source == nullptr || sent == s->lastReported) return 0;
        const int64_t now = NowMs();
        if (now - s->lastProgressMs < kProgressSpacingMs && sent != s->transferTotal) return 0;
        s->lastProgressMs = now;
        s->lastReported = sent;
        const qint64 total = s->transferTotal;
        const double position = total > 0 ? 100.0 * double(sent) / double(total) : 0.0;
        s->Post([name = s->transferName, total, sent = qint64(sent), position](FtpClient* owner) {
            emit owner->OnProgress(name, total, sent, position);
        });
        return 0;
    }

    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto* s = static_cast<Session*>(user);
        const curl_socket_t fd =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd == CURL_SOCKET_BAD) return fd;
        std::lock_guard lock(s->socketsMutex);
        // Checked under the lock, so that a socket opened while the component goes is either cut
        // off with the others or never used.
        if (s->abandoned || (s->held && !s->tidying)) {
            ::close(fd);
            return CURL_SOCKET_BAD;
        }
        s->sockets.push_back(fd);
        return fd;
    }

    static int OnCloseSocket(void* user, curl_socket_t fd) {
        auto* s = static_cast<Session*>(user);
        std::lock_guard lock(s->socketsMutex);
        std::erase(s->sockets, fd);
        return ::close(fd);
    }

    // From the calling thread: every wait on the connection ends at once, as if the server had
    // closed it.
    void Cut() {
        std::lock_guard lock(socketsMutex);
        for (const curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
    }

    // One request on the connection: setup adds what this operation needs to the common options.
    // A failure raises the component's events unless report is false.
    Outcome Perform(const QByteArray& url, const std::function<void(CurlOptions&)>& setup,
                    bool report = true) {
        if (!EnsureCurl()) return Unloaded(report);
        if (curl == nullptr) curl = Curl().curl_easy_init();
        if (curl == nullptr) return {FtpResult::LibraryBase + CURLE_FAILED_INIT, "No handle"};
        // A reset keeps the live connection and drops the previous request's options.
        Curl().curl_easy_reset(curl);
        pendingLine.clear();
        lastReply.clear();
        lastReplyCode = 0;
        replyCodes.clear();
        errorBuffer[0] = '\0';
        CurlOptions options(curl);
        options.Set(CURLOPT_URL, url.constData())
            .Set(CURLOPT_USERNAME, user.constData())
            .Set(CURLOPT_PASSWORD, password.constData())
            .Set(CURLOPT_NOSIGNAL, 1L)
            .Set(CURLOPT_OPENSOCKETFUNCTION, &Session::OnOpenSocket)
            .Set(CURLOPT_OPENSOCKETDATA, this)
            .Set(CURLOPT_CLOSESOCKETFUNCTION, &Session::OnCloseSocket)
            .Set(CURLOPT_CLOSESOCKETDATA, this)
            .Set(CURLOPT_ERRORBUFFER, errorBuffer)
            .Set(CURLOPT_HEADERFUNCTION, &Session::OnHeader)
            .Set(CURLOPT_HEADERDATA, this)
            .Set(CURLOPT_NOPROGRESS, 0L)
            .Set(CURLOPT_XFERINFOFUNCTION, &Session::OnProgress)
            .Set(CURLOPT_XFERINFODATA, this);
        if (!passive) options.Set(CURLOPT_FTPPORT, "-");
        options.Set(CURLOPT_CONNECTTIMEOUT, long(timeout))
            .Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeout))
            // A transfer that stops moving for the time-out is over too.
            .Set(CURLOPT_LOW_SPEED_LIMIT, 1L)
            .Set(CURLOPT_LOW_SPEED_TIME, long(timeout));
        setup(options);
        // A request the library would not take whole is not sent at all.
        if (!options.Ok()) {
            const Outcome refused{FtpResult::LibraryBase + int32_t(options.Code()),
                                  options.Error()};
            if (report) Report(refused);
            return refused;
        }
        const Outcome outcome = Judge(Transfer());
        if (report) Report(outcome);
        return outcome;
    }

    // The request on the session's multi handle, which keeps the connection between requests.
    // libcurl's own loop (curl_easy_perform) may wait a whole second for nothing after the reply
    // to EPSV, before it opens the data connection; this loop looks again every kStepMs.
    CURLcode Transfer() {
        if (multi == nullptr) multi = Curl().curl_multi_init();
        if (multi == nullptr) return CURLE_FAILED_INIT;
        if (Curl().curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
        CURLcode result = CURLE_OK;
        for (bool done = false; !done;) {
            int running = 0;
            if (Curl().curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            while (CURLMsg* message = Curl().curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE || message->easy_handle != curl) continue;
                result = message->data.result;
                done = true;
            }
            if (!done) Curl().curl_multi_poll(multi, nullptr, 0, kStepMs, nullptr);
        }
        Curl().curl_multi_remove_handle(multi, curl);
        return result;
    }

    // The failure of every operation when libcurl could not be loaded.
    Outcome Unloaded(bool report) {
        const Outcome outcome{FtpResult::LibraryBase + CURLE_FAILED_INIT, Curl().unloadedText};
        if (report) Report(outcome);
        return outcome;
    }

    Outcome Judge(CURLcode code) const {
        if (code == CURLE_OK) return {};
        // Whatever ended an operation that was asked to stop (the library's abort, or a
        // connection cut off), the operation was cancelled.
        if (cancel) return {FtpResult::Cancelled, QStringLiteral("Operation cancelled")};
        QString text = errorBuffer[0] != '\0' ? QString::fromUtf8(errorBuffer)
                                              : QString::fromUtf8(Curl().curl_easy_strerror(code));
        if (lastReplyCode >= 400) text += QStringLiteral(" (") + QString::fromUtf8(lastReply) + ')';
        return {FtpResult::LibraryBase + int32_t(code), text};
    }

    void Report(const Outcome& outcome) {
        if (outcome.code == FtpResult::Ok) return;
        if (outcome.code == FtpResult::TimedOut) {
            Post([](FtpClient* owner) { emit owner->OnTimeout(); });
        }
        Post([outcome](FtpClient* owner) {
            emit owner->OnError(outcome.code, outcome.description);
        });
    }

    // Commands sent as they stand, on the connection or on a new one when it was lost, within
    // boundMs when given; the paths they name are absolute.
    Outcome Quote(const QString& folder, const QStringList& commands, bool report,
                  long boundMs = 0) {
        // The command list is the library's own: the library comes first.
        if (!EnsureCurl()) return Unloaded(report);
        curl_slist* list = nullptr;
        for (const QString& command : commands) {
            list = Curl().curl_slist_append(list, command.toUtf8().constData());
        }
        const Outcome outcome = Perform(
            Url(folder, true),
            [list, boundMs](CurlOptions& options) {
                options.Set(CURLOPT_NOBODY, 1L).Set(CURLOPT_QUOTE, list);
                if (boundMs > 0) {
                    options.Set(CURLOPT_CONNECTTIMEOUT_MS, boundMs)
                        .Set(CURLOPT_TIMEOUT_MS, boundMs);
                }
            },
            report);
        Curl().curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        Curl().curl_slist_free_all(list);
        return outcome;
    }

    // A permanent refusal (a 5xx reply) of the command that failed, as against a failure of the
    // moment (a 4xx reply, a lost connection, a time-out). Read right after that command.
    bool Refusal(const Outcome& outcome) const {
        return outcome.code == FtpResult::LibraryBase + CURLE_QUOTE_ERROR && lastReplyCode >= 500 &&
               lastReplyCode < 600;
    }

    Outcome Rename(const QString& from, const QString& to, bool report) {
        return Quote(FolderOf(to), {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to},
                     report);
    }

    // Puts the whole temporary file in the final one's place. The live file is never removed
    // before its replacement is there: when RNTO fails (some servers will not rename onto a file
    // that exists), the live file is renamed aside, the temporary one takes its place, and the
    // live one is put back if that fails; the aside copy is removed only after success.
    //
    // refusal receives the server's reply when the server refuses renames as a rule, for the
    // caller to send the file under its final name instead. Only permanent (5xx) replies count,
    // and only where nothing else explains them: the RNFR of the file just stored (it is there),
    // or an RNTO onto the final name refused when the live file could not be renamed aside either
    // (refused onto a free name, or no file there to rename; a folder in the way then fails the
    // plain upload too). A 4xx reply, a lost connection or a time-out is a failure of this time:
    // the upload fails and the live file stays as it is.
    Outcome Replace(const QString& temporary, const QString& final, QString& refusal) {
        Outcome outcome = Rename(temporary, final, false);
        if (outcome.code == FtpResult::Ok || outcome.code == FtpResult::Cancelled) {
            Report(outcome);
            return outcome;
        }
        bool refused = Refusal(outcome);
        const QByteArray reply = lastReply;
        if (replyCodes.contains(kReplyRenamePending)) {
            const QString aside =
                FolderOf(final) + QLatin1Char('/') + AsideName(final.section(QLatin1Char('/'), -1));
            // Only a file is set aside (SIZE answers for files alone, in binary type): a folder in
            // the way stays where it is.
            const Outcome setAside =
                Quote(FolderOf(final),
                      {QStringLiteral("TYPE I"), QStringLiteral("SIZE ") + final,
                       QStringLiteral("RNFR ") + final, QStringLiteral("RNTO ") + aside},
                      false);
            if (setAside.code == FtpResult::Ok) {
                outcome = Rename(temporary, final, true);
                if (outcome.code == FtpResult::Ok) {
                    Remove(aside);
                } else {
                    PutBack(aside, final);
                }
                return outcome;
            }
            refused = refused && Refusal(setAside);
        }
        if (refused) {
            refusal = QString::fromUtf8(reply);
        } else {
            Report(outcome);
        }
        return outcome;
    }

    // One short try at a step that tidies up after a failure, on the connection or a new one; it
    // outlives a cancel and a hold, so that the program's close leaves no temporary file on the
    // server, and waits on the server no longer than the try's bound. Only the component's end
    // skips or stops it.
    Outcome Tidy(const QString& folder, const QStringList& commands) {
        if (abandoned) return {FtpResult::Cancelled, QStringLiteral("Operation cancelled")};
        tidying = true;
        const Outcome outcome = Quote(folder, commands, false, kTidyBoundMs);
        tidying = false;
        return outcome;
    }

    // Removes a temporary or set-aside file. A server that keeps it is logged; the upload's own
    // result stands.
    void Remove(const QString& path) {
        const Outcome outcome = Tidy(FolderOf(path), {QStringLiteral("DELE ") + path});
        if (outcome.code != FtpResult::LibraryBase + CURLE_QUOTE_ERROR) return;
        Report({outcome.code, QStringLiteral("The file could not be removed: ") + path +
                                  QStringLiteral(" (") + QString::fromUtf8(lastReply) +
                                  QLatin1Char(')')});
    }

    // Gives the live file its name back after its replacement failed.
    void PutBack(const QString& aside, const QString& final) {
        const Outcome outcome = Tidy(
            FolderOf(final), {QStringLiteral("RNFR ") + aside, QStringLiteral("RNTO ") + final});
        if (outcome.code == FtpResult::Ok) return;
        Report({outcome.code, QStringLiteral("The earlier file stays under ") + aside + ": " +
                                  outcome.description});
    }

    // Ends the connection: the library sends QUIT and waits for the answer.
    void Close() {
        if (multi != nullptr) Curl().curl_multi_cleanup(multi);
        multi = nullptr;
        if (curl != nullptr) Curl().curl_easy_cleanup(curl);
        curl = nullptr;
    }
};

FtpClient::FtpClient(QObject* parent) : QObject(parent), session_(std::make_shared<Session>()) {
    session_->owner = this;
}

FtpClient::~FtpClient() {
    // An operation under way belongs to a caller further up this thread's stack, whose worker
    // still uses the session: the worker is stopped (connections cut, none opened any more) and
    // the session left to that call, which frees it once its worker has ended. An idle
    // connection closes with the session, without waiting for the server's answer to QUIT:
    // nobody is left to wait for it.
    session_->Abandon();
}

QString FtpClient::TemporaryName(const QString& finalName) {
    return QLatin1Char('.') + finalName + QStringLiteral(".part");
}

std::optional<FtpClient::Outcome> FtpClient::Run(const std::function<Outcome(Session&)>& job,
                                                 int cutAfterMs) {
    // Held by this call too, so that the worker never outlives its session.
    const std::shared_ptr<Session> session = session_;
    const QPointer<FtpClient> self(this);
    Session& s = *session;
    s.server = ServerName;
    s.port = Port;
    s.timeout = TimeoutSeconds();
    s.user = UserName.toUtf8();
    s.password = Password.toUtf8();
    s.passive = Passive;
    busy_ = true;
    s.cancel = false;
    Outcome outcome;
    QEventLoop loop;
    runLoop_ = &loop;
    if (cutAfterMs > 0) QTimer::singleShot(cutAfterMs, &loop, [session] { session->Cut(); });
    std::thread worker([&] {
        outcome = job(s);
        // Posted after every event of the job, so the caller returns once they are delivered.
        s.Post([](FtpClient* owner) {
            owner->busy_ = false;
            emit owner->Idle();
        });
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (self.isNull()) return std::nullopt;
    runLoop_ = nullptr;
    busy_ = false;
    return outcome;
}

int32_t FtpClient::TimeoutSeconds() const {
    return Timeout > 0 ? Timeout : kDefaultTimeoutSeconds;
}

int32_t FtpClient::Finish(const Outcome& outcome) {
    if (outcome.code != FtpResult::Ok) lastError_ = outcome.description;
    return outcome.code;
}

int32_t FtpClient::Refused() {
    return Finish({FtpResult::Cancelled, QStringLiteral("Operation cancelled")});
}

bool FtpClient::WaitIdle() {
    if (!busy_) return true;
    const QPointer<FtpClient> self(this);
    QEventLoop loop;
    connect(this, &FtpClient::Idle, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(TimeoutSeconds() * 1000 + kCancelGraceMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !self.isNull() && !busy_;
}

QString FtpClient::Resolve(const QString& folder) const {
    return ResolveFrom(remoteFolder_, folder);
}

int32_t FtpClient::Connect() {
    if (session_->held) return Refused();
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    QString entry;
    const std::optional<Outcome> outcome = Run([&entry](Session& s) {
        const QByteArray url = "ftp://" + QUrl::toPercentEncoding(s.server, ":[]") + ':' +
                               QByteArray::number(s.port) + '/';
        Outcome result =
            s.Perform(url, [](CurlOptions& options) { options.Set(CURLOPT_NOBODY, 1L); });
        if (result.code == FtpResult::Ok) {
            const char* path = nullptr;
            Curl().curl_easy_getinfo(s.curl, CURLINFO_FTP_ENTRY_PATH, &path);
            entry = path != nullptr ? QString::fromUtf8(path) : QStringLiteral("/");
        } else {
            s.Close();
        }
        return result;
    });
    if (!outcome) return FtpResult::Cancelled;
    connected_ = outcome->code == FtpResult::Ok;
    plainUploads_ = false;
    loginFolder_ = connected_ ? ResolveFrom(QStringLiteral("/"), entry) : QString();
    remoteFolder_ = loginFolder_;
    return Finish(*outcome);
}

void FtpClient::Cancel() {
    session_->cancel = true;
    if (runLoop_ != nullptr) {
        // A tidying step by then has a bound of its own.
        QTimer::singleShot(kCancelCutMs, runLoop_, [session = session_] {
            if (!session->tidying) session->Cut();
        });
    }
    emit OnCancel();
}

void FtpClient::CancelAndHold() {
    session_->held = true;
    if (busy_) Cancel();
}

int32_t FtpClient::Disconnect() {
    if (busy_) {
        const QPointer<FtpClient> self(this);
        Cancel();
        const bool idle = WaitIdle();
        if (self.isNull()) return FtpResult::Cancelled;
        if (!idle) {
            return Finish({FtpResult::Busy, QStringLiteral("The operation under way did not end")});
        }
    }
    const int quitWaitMs = session_->held ? kHeldQuitWaitMs : kQuitWaitMs;
    session_->held = false;
    const bool wasConnected = connected_;
    connected_ = false;
    plainUploads_ = false;
    remoteFolder_.clear();
    loginFolder_.clear();
    CloseDirectory();
    if (!wasConnected) return FtpResult::Ok;
    // The library sends QUIT as it closes the connection and waits for the answer.
    const std::optional<Outcome> outcome = Run(
        [](Session& s) {
            s.Close();
            return Outcome{};
        },
        quitWaitMs);
    return outcome ? Finish(*outcome) : FtpResult::Cancelled;
}

int32_t FtpClient::OpenDirectory(const QString& folder, bool) {
    if (session_->held) return Refused();
    if (!connected_) return Finish({FtpResult::NotConnected, QStringLiteral("Not connected")});
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    CloseDirectory();
    const QString path = folder.isEmpty() ? remoteFolder_ : Resolve(folder);
    QByteArray answer;
    const std::optional<Outcome> outcome = Run([&](Session& s) {
        s.body.clear();
        Outcome result = s.Perform(s.Url(path, true), [&s](CurlOptions& options) {
            options.Set(CURLOPT_WRITEFUNCTION, &Session::OnBody).Set(CURLOPT_WRITEDATA, &s);
        });
        answer = s.body;
        return result;
    });
    if (!outcome) return FtpResult::Cancelled;
    if (outcome->code != FtpResult::Ok) return Finish(*outcome);
    for (FtpEntry& entry : ParseListing(answer, QDate::currentDate())) {
        listing_.push_back(std::move(entry));
    }
    listingOpen_ = true;
    return FtpResult::Ok;
}

int32_t FtpClient::ReadDirectory(FtpEntry& entry) {
    if (!listingOpen_) return Finish({FtpResult::NoListingOpen, QStringLiteral("No listing open")});
    if (listing_.empty()) return FtpResult::NoMoreEntries;
    entry = std::move(listing_.front());
    listing_.pop_front();
    return FtpResult::Ok;
}

void FtpClient::CloseDirectory() {
    listingOpen_ = false;
    listing_.clear();
}

int32_t FtpClient::ChangeDirectory(const QString& folder) {
    if (session_->held) return Refused();
    if (!connected_) return Finish({FtpResult::NotConnected, QStringLiteral("Not connected")});
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    const QString path = Resolve(folder);
    // A request without a body on the folder makes the library walk into it, which the server
    // refuses for a folder that is missing or not one.
    const std::optional<Outcome> outcome = Run([&path](Session& s) {
        return s.Perform(s.Url(path, true),
                         [](CurlOptions& options) { options.Set(CURLOPT_NOBODY, 1L); });
    });
    if (!outcome) return FtpResult::Cancelled;
    if (outcome->code == FtpResult::Ok) remoteFolder_ = path;
    return Finish(*outcome);
}

int32_t FtpClient::UploadFile(const QString& localPath, const QString& remotePath) {
    if (session_->held) return Refused();
    if (!connected_) return Finish({FtpResult::NotConnected, QStringLiteral("Not connected")});
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    const QString path = ResolveFrom(loginFolder_, remotePath);
    if (HasControlCharacter(path)) {
        return Finish({FtpResult::BadRemotePath,
                       QStringLiteral("The remote path holds a control character")});
    }
    const QString native = Paths::ToNative(localPath);
    std::FILE* source = std::fopen(native.toLocal8Bit().constData(), "rb");
    if (source == nullptr) {
        const QString text = QStringLiteral("Cannot read the local file: ") + localPath;
        emit OnError(FtpResult::LocalFileUnreadable, text);
        return Finish({FtpResult::LocalFileUnreadable, text});
    }
    std::fseek(source, 0, SEEK_END);
    const qint64 size = std::ftell(source);
    std::fseek(source, 0, SEEK_SET);
    const QString name = path.section(QLatin1Char('/'), -1);
    const QString temporary = FolderOf(path) + QLatin1Char('/') + TemporaryName(name);
    const bool plain = plainUploads_;
    QString refusal;
    emit OnTransferStart(name, size);
    const std::optional<Outcome> outcome = Run([&](Session& s) {
        s.transferName = name;
        s.transferTotal = size;
        // The whole file, from its first byte, to a remote path.
        const auto store = [&s, source, size](const QString& remote) {
            std::fseek(source, 0, SEEK_SET);
            s.source = source;
            s.lastReported = -1;
            s.lastProgressMs = 0;
            Outcome result = s.Perform(s.Url(remote, false), [&s, size](CurlOptions& options) {
                options.Set(CURLOPT_UPLOAD, 1L)
                    .Set(CURLOPT_READFUNCTION, &Session::OnRead)
                    .Set(CURLOPT_READDATA, &s)
                    .Set(CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
            });
            s.source = nullptr;
            return result;
        };
        if (plain) return store(path);
        Outcome result = store(temporary);
        if (result.code == FtpResult::Ok) result = s.Replace(temporary, path, refusal);
        if (!refusal.isEmpty()) {
            s.Post([refusal](FtpClient* owner) { emit owner->OnRenameRefused(refusal); });
            result = store(path);
        }
        if (result.code != FtpResult::Ok || !refusal.isEmpty()) s.Remove(temporary);
        return result;
    });
    std::fclose(source);
    if (!outcome) return FtpResult::Cancelled;
    if (!refusal.isEmpty()) plainUploads_ = true;
    return Finish(*outcome);
}

}  // namespace Net
