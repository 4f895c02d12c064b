// The HTTP client of http_client.h on libcurl. One worker thread per client drives a multi handle,
// so several requests run at once and the connections stay alive between them; a share handle
// holds the client's cookies. The owner's thread hands requests over through a queue and gets
// every event back queued, in the order the worker raised it.
#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/eventloop/handed_over.h"
#include "platform/net/curl_calls.h"
#include "platform/net/curl_options.h"
#include "platform/net/net_init.h"
#include "platform/paths/path_mapper.h"

namespace Net {

namespace {

// Progress events are spaced out: their handlers repaint.
constexpr int64_t kProgressSpacingMs = 100;
// The worker looks at its queue at least this often, even when nothing wakes it.
constexpr int kPollMs = 1000;
// The longest a close waits for the worker to let its transfers go.
constexpr int kCloseWaitMs = 2 * kPollMs;
constexpr long kMaxRedirects = 10;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

QByteArray HttpRequest::QueryString() const {
    QByteArray query;
    for (const auto& [name, value] : fields_) {
        if (!query.isEmpty()) query += '&';
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return query;
}

// One request, from the owner's thread to the worker and back.
struct HttpClient::Transfer {
    HttpClient* owner = nullptr;
    quint64 id = 0;
    Kind kind = Kind::Kept;
    QString url;  // as the caller gave it, for the events
    QByteArray wireUrl;
    bool post = false;
    QByteArray postBody;
    long connectMs = 0;
    long stallSeconds = 0;
    long lowSpeedLimit = 1;
    long totalMs = 0;
    curl_off_t maxBytes = 0;         // 0: no bound
    QByteArray trustedCertificates;  // empty: the system's authorities

    // A GET to a file: the partial file, open for writing, and the file it replaces.
    QByteArray part;
    QByteArray target;
    std::FILE* file = nullptr;

    // Worker side.
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_off_t lastReported = -1;
    int64_t lastProgressMs = 0;
    curl_off_t bodyBytes = 0;
    curl_off_t lastSent = 0;
    int answerStatus = 0;  // of the answer whose headers are coming
    bool tooLarge = false;
    bool verifiedTold = false;

    QString Method() const { return post ? QStringLiteral("POST") : QStringLiteral("GET"); }

    // The outcome.
    long status = 0;
    QStringList headers;
    QByteArray body;
    int32_t error = HttpError::None;
    QString errorText;

    ~Transfer() { Discard(); }

    // Drops the partial file, if any is left.
    void Discard() {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
        if (!part.isEmpty()) std::remove(part.constData());
        part.clear();
    }

    template <class F, class... Carried>
    void Post(F&& f, const Carried&... carried) {
        EventLoop::PostTo(owner, std::forward<F>(f), carried...);
    }

    // The value of a header line of the given lower-case name with its colon, or null.
    static QByteArray HeaderValue(const QByteArray& line, const QByteArray& name) {
        if (!line.toLower().startsWith(name)) return QByteArray();
        const QByteArray value = line.mid(name.size()).trimmed();
        return value.isNull() ? QByteArray("") : value;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        QByteArray line(data, qsizetype(n));
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) return n;
        // A new status line starts the next answer (after a redirect or an interim answer).
        if (line.startsWith("HTTP/")) {
            t->headers.clear();
            const QList<QByteArray> words = line.split(' ');
            t->answerStatus = words.size() > 1 ? words[1].toInt() : 0;
        }
        t->headers << QString::fromLatin1(line);
        if (const QByteArray cookie = HeaderValue(line, "set-cookie:"); !cookie.isNull()) {
            t->Post([owner = t->owner](const QString& cookie) { owner->NoteCookie(cookie); },
                    QString::fromLatin1(cookie));
        }
        const bool redirect = t->answerStatus >= 300 && t->answerStatus < 400;
        if (const QByteArray to = HeaderValue(line, "location:"); redirect && !to.isNull()) {
            t->Post(
                [owner = t->owner, id = t->id](const QString& to) {
                    if (owner->live_.count(id) != 0) emit owner->Redirected(to);
                },
                QString::fromLatin1(to));
        }
        const QByteArray challenge = HeaderValue(line, "www-authenticate:");
        if (t->answerStatus == 401 && !challenge.isNull()) {
            t->Post(
                [owner = t->owner, id = t->id](const QString& challenge) {
                    if (owner->live_.count(id) != 0) emit owner->AuthenticationAsked(challenge);
                },
                QString::fromLatin1(challenge));
        }
        return n;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        t->bodyBytes += curl_off_t(n);
        if (t->maxBytes > 0 && t->bodyBytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        if (t->file != nullptr) return std::fwrite(data, 1, n, t->file);
        t->body.append(data, qsizetype(n));
        return n;
    }

    // The library tells a TLS handshake of this request by its time (none on a connection kept
    // from an earlier request, nor on a plain one), and the handshake only ends well on a server
    // it verified: it refuses the others, as no option here lets it do otherwise.
    void NoteVerifiedServer() {
        if (verifiedTold || easy == nullptr) return;
        curl_off_t handshakeUs = 0;
        long verification = -1;
        if (Curl().curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &handshakeUs) != CURLE_OK ||
            handshakeUs <= 0) {
            return;
        }
        if (Curl().curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verification) != CURLE_OK ||
            verification != 0) {
            return;
        }
        verifiedTold = true;
        Post([owner = owner, id = id] {
            if (owner->live_.count(id) != 0) emit owner->ServerVerified();
        });
    }

    static int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t sendTotal,
                          curl_off_t sent) {
        auto* t = static_cast<Transfer*>(user);
        t->NoteVerifiedServer();
        if (sendTotal > 0 && sent != t->lastSent) {
            t->lastSent = sent;
            t->Post([owner = t->owner, id = t->id, sent = qint64(sent), all = qint64(sendTotal)] {
                if (owner->live_.count(id) != 0) emit owner->SendProgress(sent, all);
            });
        }
        if (received == t->lastReported) return 0;
        const int64_t now = NowMs();
        if (now - t->lastProgressMs < kProgressSpacingMs && received != total) return 0;
        t->lastProgressMs = now;
        t->lastReported = received;
        t->Post([owner = t->owner, id = t->id, received = qint64(received), total = qint64(total)] {
            if (owner->live_.count(id) != 0) emit owner->ReceiveProgress(id, received, total);
        });
        return 0;
    }
};

// The worker and what the owner's thread shares with it.
struct HttpClient::Engine {
    HttpClient* owner = nullptr;

    // Shared, under the mutex: the multi handle (replaced by a close), the queue, the orders.
    std::mutex mutex;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> queued;
    // Closes asked and closes the worker has carried out, in order; a close is carried out once
    // every transfer it abandons has dropped its partial file.
    uint64_t closesAsked = 0;
    uint64_t closesDone = 0;
    std::condition_variable closed;
    bool stopAsked = false;

    // The worker's own.
    CURLSH* cookies = nullptr;
    // Without it each request would keep its cookies to itself: the client fails every one.
    bool cookiesShared = false;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::thread thread;

    // Made by the first request, once libcurl is loaded.
    explicit Engine(HttpClient* client) : owner(client) {
        multi = Curl().curl_multi_init();
        cookies = Curl().curl_share_init();
        cookiesShared =
            cookies != nullptr &&
            Curl().curl_share_setopt(cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK;
        thread = std::thread([this] { Run(); });
    }

    ~Engine() {
        {
            std::lock_guard lock(mutex);
            stopAsked = true;
            Curl().curl_multi_wakeup(multi);
        }
        thread.join();
        Curl().curl_multi_cleanup(multi);
        Curl().curl_share_cleanup(cookies);
    }

    void Submit(std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(transfer));
        Curl().curl_multi_wakeup(multi);
    }

    // Returns once the worker has let every transfer go, so that a request made right after, to
    // the same file, cannot lose its partial file to their clean-up. The worker answers at once
    // unless a transfer's callback holds it; one held longer than the bound is not waited for.
    void Close() {
        std::unique_lock lock(mutex);
        queued.clear();
        const uint64_t ticket = ++closesAsked;
        Curl().curl_multi_wakeup(multi);
        closed.wait_for(lock, std::chrono::milliseconds(kCloseWaitMs),
                        [&] { return closesDone >= ticket; });
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> incoming;
            uint64_t close = 0;
            {
                std::lock_guard lock(mutex);
                if (stopAsked) break;
                incoming.swap(queued);
                if (closesAsked != closesDone) close = closesAsked;
            }
            if (close != 0) {
                AbandonAll();
                // A new multi handle starts with no connection kept from the old one.
                std::lock_guard lock(mutex);
                Curl().curl_multi_cleanup(multi);
                multi = Curl().curl_multi_init();
                closesDone = close;
                closed.notify_all();
            }
            for (auto& transfer : incoming) Begin(std::move(transfer));
            int stillRunning = 0;
            Curl().curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = Curl().curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    Complete(message->easy_handle, message->data.result);
            }
            Curl().curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        AbandonAll();
    }

    void AbandonAll() {
        for (auto& [easy, transfer] : running) {
            Curl().curl_multi_remove_handle(multi, easy);
            Curl().curl_easy_cleanup(easy);
        }
        running.clear();
    }

    // The connections' sockets, opened and closed for libcurl so that the owner hears of them.
    // The engine is their context: a connection may close after its last request has gone.
    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto* engine = static_cast<Engine*>(user);
        const curl_socket_t fd =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd != CURL_SOCKET_BAD) engine->Tell(&HttpClient::Opened);
        return fd;
    }

    static int OnCloseSocket(void* user, curl_socket_t fd) {
        static_cast<Engine*>(user)->Tell(&HttpClient::Closed);
        return ::close(fd);
    }

    void Tell(void (HttpClient::*signal)()) {
        EventLoop::PostTo(owner, [owner = owner, signal] { emit(owner->*signal)(); });
    }

    void Begin(std::unique_ptr<Transfer> transfer) {
        Transfer* t = transfer.get();
        CURL* easy = Curl().curl_easy_init();
        if (easy == nullptr) {
            t->error = HttpError::ConnectionLost;
            t->errorText = QStringLiteral("The request could not be prepared");
            Deliver(std::move(transfer));
            return;
        }
        t->easy = easy;
        CurlOptions options(easy);
        options.Set(CURLOPT_URL, t->wireUrl.constData())
            .Set(CURLOPT_PROTOCOLS_STR, "http,https")
            .Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
            .Set(CURLOPT_FOLLOWLOCATION, 1L)
            .Set(CURLOPT_MAXREDIRS, kMaxRedirects)
            .Set(CURLOPT_NOSIGNAL, 1L)
            .Set(CURLOPT_SHARE, cookies)
            .Set(CURLOPT_COOKIEFILE, "")  // the cookie engine, with no file
            .Set(CURLOPT_OPENSOCKETFUNCTION, &Engine::OnOpenSocket)
            .Set(CURLOPT_OPENSOCKETDATA, this)
            .Set(CURLOPT_CLOSESOCKETFUNCTION, &Engine::OnCloseSocket)
            .Set(CURLOPT_CLOSESOCKETDATA, this)
            .Set(CURLOPT_CONNECTTIMEOUT_MS, t->connectMs)
            .Set(CURLOPT_LOW_SPEED_LIMIT, t->lowSpeedLimit)
            .Set(CURLOPT_LOW_SPEED_TIME, t->stallSeconds)
            .Set(CURLOPT_TIMEOUT_MS, t->totalMs)
            .Set(CURLOPT_ERRORBUFFER, t->errorBuffer)
            .Set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader)
            .Set(CURLOPT_HEADERDATA, t)
            .Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody)
            .Set(CURLOPT_WRITEDATA, t)
            .Set(CURLOPT_NOPROGRESS, 0L)
            .Set(CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress)
            .Set(CURLOPT_XFERINFODATA, t);
        if (!t->trustedCertificates.isEmpty()) {
            options.Set(CURLOPT_CAINFO, t->trustedCertificates.constData());
        }
        // An announced size over the bound ends the request before any byte is kept.
        if (t->maxBytes > 0) options.Set(CURLOPT_MAXFILESIZE_LARGE, t->maxBytes);
        if (t->post) {
            options.Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->postBody.size()))
                .Set(CURLOPT_POSTFIELDS, t->postBody.constData());
        }
        QString refused = options.Error();
        if (refused.isEmpty() && !cookiesShared) {
            refused = QStringLiteral("libcurl refused to share the client's cookies");
        }
        if (refused.isEmpty() && Curl().curl_multi_add_handle(multi, easy) != CURLM_OK) {
            refused = QStringLiteral("libcurl refused to take the request");
        }
        if (!refused.isEmpty()) {
            Curl().curl_easy_cleanup(easy);
            t->easy = nullptr;
            t->error = HttpError::ConnectionLost;
            t->errorText = refused;
            Deliver(std::move(transfer));
            return;
        }
        running.emplace(easy, std::move(transfer));
        t->Post(
            [owner = owner, id = t->id](const QString& url, const QString& method) {
                if (owner->live_.count(id) != 0) emit owner->RequestSent(id, method, url);
            },
            t->url, t->Method());
    }

    void Complete(CURL* easy, CURLcode code) {
        auto found = running.find(easy);
        if (found == running.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        running.erase(found);
        Transfer& t = *transfer;
        long status = 0;
        Curl().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t.status = status;
        t.NoteVerifiedServer();
        Curl().curl_multi_remove_handle(multi, easy);
        Curl().curl_easy_cleanup(easy);
        t.easy = nullptr;

        if (code != CURLE_OK) {
            // The failures of our own making: a body over the bound, a file that takes no more
            // bytes.
            const bool fileFailed = code == CURLE_WRITE_ERROR && t.kind == Kind::File;
            t.error = fileFailed ? HttpError::FileUnwritable : HttpError::ConnectionLost;
            t.errorText = QString::fromUtf8(
                t.errorBuffer[0] != '\0' ? t.errorBuffer : Curl().curl_easy_strerror(code));
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                t.error = HttpError::TooLarge;
                t.errorText =
                    QStringLiteral("The answer is larger than %1 bytes").arg(qint64(t.maxBytes));
            }
            t.Discard();
        } else if (t.kind == Kind::File) {
            const bool written = std::fclose(t.file) == 0;
            t.file = nullptr;
            if (status == 200 && !(written && std::rename(t.part, t.target) == 0)) {
                t.error = HttpError::FileUnwritable;
                t.errorText = QStringLiteral("The answer could not be put in place: ") +
                              QFile::decodeName(t.target);
            }
            if (status == 200 && t.error == HttpError::None) t.part.clear();  // it is the file now
            t.Discard();
        }
        Deliver(std::move(transfer));
    }

    void Deliver(std::unique_ptr<Transfer> transfer) {
        std::shared_ptr<Transfer> done(std::move(transfer));
        // Handed over whole: this thread keeps no hold on it.
        done->Post([owner = owner](const std::shared_ptr<Transfer>& kept) { owner->Finish(*kept); },
                   done);
    }
};

struct HttpClient::TextWait {
    QEventLoop loop;
    bool ended = false;
    int status = 0;
    QByteArray body;
    int32_t error = HttpError::None;
    QString errorText;
};

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

HttpClient::~HttpClient() {
    ReleaseWaits(QStringLiteral("The client was closed"));
    // Joins the worker; the events it has posted die with this object.
    engine_.reset();
}

void HttpClient::SetTimeouts(int connectMs, int stallMs, int totalMs) {
    connectTimeoutMs_ = connectMs;
    stallTimeoutMs_ = stallMs;
    totalTimeoutMs_ = totalMs;
}

void HttpClient::Refuse(int32_t number, const QString& text) {
    lastError_ = number;
    lastErrorText_ = text;
}

quint64 HttpClient::Start(Kind kind, const QString& url, const QString& path,
                          const QByteArray& postBody, bool post) {
    lastError_ = HttpError::None;
    lastErrorText_.clear();
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    if (!IsWebAddress(parsed)) {
        Refuse(HttpError::BadUrl, QStringLiteral("Only http and https addresses are fetched"));
        return 0;
    }
    // The worker and libcurl come with the first request: a client that never sends (most runs
    // of the program never open a service tab) loads neither.
    if (!engine_) {
        if (!EnsureCurl()) {
            Refuse(HttpError::ConnectionLost, Curl().unloadedText);
            return 0;
        }
        engine_ = std::make_unique<Engine>(this);
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->kind = kind;
    transfer->url = url;
    transfer->wireUrl = parsed.toEncoded();
    transfer->post = post;
    transfer->postBody = postBody;
    transfer->connectMs = connectTimeoutMs_;
    transfer->stallSeconds = std::max(1, (stallTimeoutMs_ + 999) / 1000);
    transfer->lowSpeedLimit = std::max(1, lowSpeedBytesPerSecond_);
    transfer->totalMs = std::max(0, totalTimeoutMs_);
    transfer->maxBytes = std::max<qint64>(0, maxBodyBytes_);
    transfer->trustedCertificates = QFile::encodeName(trustedCertificates_);
    QString native;
    if (kind == Kind::File) {
        native = Paths::ToNative(path);
        // Two answers written into one partial file would mix their bytes.
        for (const auto& [id, filling] : live_) {
            if (!native.isEmpty() && filling == native) {
                Refuse(HttpError::FileUnwritable,
                       QStringLiteral("The file is already being fetched: ") + path);
                return 0;
            }
        }
        transfer->target = QFile::encodeName(native);
        transfer->part = transfer->target + ".part";
        transfer->file = native.isEmpty() ? nullptr : std::fopen(transfer->part.constData(), "wb");
        if (transfer->file == nullptr) {
            transfer->part.clear();
            Refuse(HttpError::FileUnwritable, QStringLiteral("Cannot write the file: ") + path);
            return 0;
        }
    }
    const quint64 id = nextId_++;
    transfer->id = id;
    live_.emplace(id, native);
    engine_->Submit(std::move(transfer));
    NoteConnectionState();
    return id;
}

quint64 HttpClient::GetToFile(const QString& url, const QString& path) {
    return Start(Kind::File, url, path);
}

quint64 HttpClient::GetKept(const QString& url) {
    return Start(Kind::Kept, url, QString());
}

QString HttpClient::GetText(const QString& url, const HttpRequest& request) {
    return QString::fromUtf8(GetBody(url, request));
}

QString HttpClient::PostText(const QString& url, const HttpRequest& request) {
    return QString::fromUtf8(PostBody(url, request));
}

QByteArray HttpClient::GetBody(const QString& url, const HttpRequest& request) {
    QString full = url.trimmed();
    const QByteArray query = request.QueryString();
    if (!query.isEmpty()) {
        full += (full.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(query);
    }
    return WaitBody(full, QByteArray(), false);
}

QByteArray HttpClient::PostBody(const QString& url, const HttpRequest& request) {
    return WaitBody(url.trimmed(), request.QueryString(), true);
}

QByteArray HttpClient::WaitBody(const QString& url, const QByteArray& postBody, bool post) {
    lastStatus_ = 0;
    lastBody_.clear();
    const quint64 id = Start(Kind::Text, url, QString(), postBody, post);
    if (id == 0) return QByteArray();
    TextWait wait;
    waits_.emplace(id, &wait);
    const QPointer<HttpClient> self(this);
    // Ended by Finish, by Close or by the destruction of the client; the request's own
    // time-outs bound it.
    wait.loop.exec();
    if (!self) return QByteArray();
    waits_.erase(id);
    lastError_ = wait.error;
    lastErrorText_ = wait.errorText;
    lastStatus_ = wait.status;
    lastBody_ = wait.body;
    return wait.body;
}

void HttpClient::Close() {
    if (engine_) engine_->Close();
    live_.clear();
    answered_ = false;
    NoteConnectionState();
    ReleaseWaits(QStringLiteral("The connection was closed"));
}

void HttpClient::NoteConnectionState() {
    if (ConnectionOpen() == lastConnectionOpen_) return;
    lastConnectionOpen_ = ConnectionOpen();
    emit Changed();
}

void HttpClient::NoteCookie(const QString& cookie) {
    emit CookieAccepted(cookie);
    const QStringList parts = cookie.split(u';');
    const QString name = parts.first().section(u'=', 0, 0).trimmed();
    if (name.isEmpty()) return;
    const QString value = parts.first().section(u'=', 1).trimmed();
    // A server removes a cookie by giving it no age left or a date gone by.
    bool expired = false;
    for (const QString& attribute : parts.mid(1)) {
        const QString key = attribute.section(u'=', 0, 0).trimmed().toLower();
        const QString given = attribute.section(u'=', 1).trimmed();
        if (key == u"max-age") expired = given.toLongLong() <= 0;
        if (key == u"expires") {
            const QDateTime date = QDateTime::fromString(given, Qt::RFC2822Date);
            if (date.isValid()) expired = date < QDateTime::currentDateTimeUtc();
        }
    }
    const auto held = cookies_.find(name);
    if (expired) {
        if (held == cookies_.end()) return;
        cookies_.erase(held);
        emit CookieDeleted(name);
    } else if (held == cookies_.end()) {
        cookies_.emplace(name, value);
        emit CookieAdded(name);
    } else if (held->second != value) {
        held->second = value;
        emit CookieUpdated(name);
    }
}

void HttpClient::ReleaseWaits(const QString& reason) {
    for (auto& [id, wait] : waits_) {
        if (wait->ended) continue;
        wait->ended = true;
        wait->error = HttpError::ConnectionLost;
        wait->errorText = reason;
        wait->loop.quit();
    }
}

void HttpClient::Finish(const Transfer& transfer) {
    if (live_.erase(transfer.id) == 0) return;  // abandoned by a close
    const QString method = transfer.Method();
    if (transfer.error == HttpError::ConnectionLost) answered_ = false;
    if (transfer.error == HttpError::None && !transfer.headers.isEmpty()) answered_ = true;
    NoteConnectionState();
    if (transfer.kind == Kind::Kept && transfer.error == HttpError::None) {
        keptBody_ = transfer.body;
    }
    const auto waiting = waits_.find(transfer.id);
    if (waiting != waits_.end()) {
        TextWait& wait = *waiting->second;
        wait.ended = true;
        if (transfer.error == HttpError::None) wait.status = int(transfer.status);
        if (transfer.error == HttpError::None) wait.body = transfer.body;
        wait.error = transfer.error;
        wait.errorText = transfer.errorText;
        wait.loop.quit();
    }
    if (transfer.error == HttpError::None) {
        emit Response(transfer.id, method, transfer.url, transfer.headers);
    } else {
        emit RequestFailed(transfer.id, method, transfer.url, transfer.error, transfer.errorText);
    }
}

}  // namespace Net
