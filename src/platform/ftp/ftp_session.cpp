// The requests of ftp_session.h on libcurl. The component opens and closes the library's sockets
// itself, so that a wait the library would not end (a server that never answers QUIT, a cancel it
// does not notice) can be cut off from the calling thread, and so that the bytes of an upload
// still held by the system can be counted: what the library has handed over is not what has left.
// The time-out is a bound on silence: a request ends once no reply line has come and no byte has
// moved for that long, however long the whole of it takes. What an upload's data connection
// brought the server is judged by the watch of the sockets (ftp_data_watch.cpp).
#include "platform/ftp/ftp_session.h"

#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <thread>

#include "platform/net/curl_calls.h"
#include "platform/net/curl_options.h"
#include "platform/net/net_init.h"

namespace Net {

namespace {

// Progress events are spaced out: the panel repaints at each one.
constexpr int64_t kProgressSpacingMs = 100;
// The library's own bound on a reply, which the silence watch makes useless: only a backstop.
constexpr long kReplyBackstopSeconds = INT_MAX / 1000;
// Once every byte of an upload is acknowledged, the server's system holds what its program has not
// read yet, and the end of the transfer is answered only once the program has read it all: a slow
// reader is not silent then, only out of sight. What it may hold is at most the upload, and at most
// the receive buffer of a program that reads slowly (a system grows a connection's buffer only for
// a program that keeps up with it); the wait for the answer gets, beyond the time-out, what
// reading that much takes at the slowest pace waited for: over four minutes for 64 KiB, a few
// seconds for a feed.
constexpr qint64 kSlowReadersBuffer = 128 * 1024;
constexpr qint64 kSlowestReadingPace = 256;  // bytes per second

}  // namespace

int64_t FtpSession::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QStringList PathSegments(const QString& path) {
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

QString FolderOf(const QString& path) {
    return path.section(QLatin1Char('/'), 0, -2);
}

FtpSession::~FtpSession() {
    Cut();
    Close();
}

void FtpSession::Abandon() {
    {
        std::lock_guard lock(ownerMutex);
        owner = nullptr;
    }
    abandoned = true;
    held = true;
    cancel = true;
    Cut();
}

QByteArray FtpSession::Url(const QString& absolutePath, bool folder) const {
    QByteArray url = "ftp://" + QUrl::toPercentEncoding(login.server, ":[]") + ':' +
                     QByteArray::number(login.port) + "/%2F";
    const QStringList parts = PathSegments(absolutePath);
    QList<QByteArray> encoded;
    for (const QString& part : parts) encoded << QUrl::toPercentEncoding(part);
    url += encoded.join('/');
    if (folder && !parts.isEmpty()) url += '/';
    return url;
}

void FtpSession::Stir() {
    lastSignMs = NowMs();
}

qint64 FtpSession::Through() {
    return std::max<qint64>(0, handedOver - Unsent());
}

void FtpSession::WatchSending() {
    const qint64 unsent = Unsent();
    const qint64 moved = std::max<qint64>(0, handedOver - unsent) + received;
    if (source != nullptr && handedOver >= transferTotal && unsent == 0) wholeAcked = true;
    if (moved != lastMoved) {
        lastMoved = moved;
        Stir();
    }
}

int64_t FtpSession::SilenceBoundMs() const {
    int64_t bound = int64_t(login.timeout) * 1000;
    if (wholeAcked) {
        bound += std::min(transferTotal, kSlowReadersBuffer) * 1000 / kSlowestReadingPace;
    }
    return bound;
}

bool FtpSession::SilenceOver() const {
    return NowMs() - lastSignMs >= SilenceBoundMs();
}

bool FtpSession::Stopped() const {
    return (tidying ? abandoned : cancel).load();
}

size_t FtpSession::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<FtpSession*>(user);
    const size_t n = size * count;
    s->Stir();
    s->pendingLine += QByteArray(data, qsizetype(n));
    qsizetype end;
    while ((end = s->pendingLine.indexOf('\n')) >= 0) {
        const QByteArray line = s->pendingLine.left(end).trimmed();
        s->pendingLine.remove(0, end + 1);
        if (!s->exchanges.isEmpty()) s->exchanges.last().lines << line;
        // A reply's last line is its code and a blank; "213-" lines continue it.
        if (line.size() < 3 || (line.size() > 3 && line[3] != ' ')) continue;
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok) continue;
        const QString text = QString::fromUtf8(line.mid(4));
        s->lastReply = line;
        s->lastReplyCode = code;
        QString verb;
        if (!s->exchanges.isEmpty()) {
            s->exchanges.last().codes << code;
            s->exchanges.last().reply = line;
            verb = QString::fromUtf8(s->exchanges.last().command.split(' ').first()).toUpper();
        }
        s->Post([](FtpEvents* owner, int code, const QString& text,
                   const QString& verb) { emit owner->OnCommand(code, text, verb); },
                int(code), text, verb);
    }
    return n;
}

size_t FtpSession::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<FtpSession*>(user);
    s->Stir();
    s->body.append(data, qsizetype(size * count));
    return size * count;
}

size_t FtpSession::OnCount(char*, size_t size, size_t count, void* user) {
    auto* s = static_cast<FtpSession*>(user);
    s->Stir();
    s->counted += qint64(size * count);
    return size * count;
}

// The end of the data is given to the library only once the system has sent what it holds: on a
// slow uplink the system may hold minutes of a small file whole from the first second, and the
// upload's connection itself, not a shadow of it kept after its close, is watched until every
// byte is through; the library's wait for the server's answer starts only then.
// A reset of the data connection is looked for before the end is held back or given: bytes that
// a reset dropped are not bytes through.
size_t FtpSession::OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* s = static_cast<FtpSession*>(user);
    const size_t n = std::fread(buffer, size, count, s->source);
    if (n == 0 && std::ferror(s->source)) return CURL_READFUNC_ABORT;
    if (n == 0 && s->DataLost()) return CURL_READFUNC_ABORT;
    if (n == 0 && s->Unsent() > 0) {
        s->holdingEnd = true;
        return CURL_READFUNC_PAUSE;
    }
    return n;
}

// Each command the library sends, so that every reply is read as the answer to its own command.
int FtpSession::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_OUT) return 0;
    auto* s = static_cast<FtpSession*>(user);
    QByteArray command = QByteArray(data, qsizetype(size)).trimmed();
    // The password stays out of the session's memory.
    if (command.startsWith("PASS ")) command = "PASS";
    s->exchanges << FtpExchange{command, {}, {}, {}};
    return 0;
}

int FtpSession::OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t,
                           curl_off_t sent) {
    auto* s = static_cast<FtpSession*>(user);
    if (s->Stopped() || s->DataLost()) {
        s->discarding = true;
        return 1;
    }
    s->CloseDrained(false);
    s->handedOver = qint64(sent);
    s->received = qint64(received);
    const qint64 through = s->Through();
    s->WatchSending();
    if (s->SilenceOver()) {
        s->silent = true;
        s->discarding = true;
        return 1;
    }
    if (s->source == nullptr || through == s->lastReported) return 0;
    const int64_t now = NowMs();
    if (now - s->lastProgressMs < kProgressSpacingMs && through != s->transferTotal) return 0;
    s->lastProgressMs = now;
    s->lastReported = through;
    const qint64 total = s->transferTotal;
    const double position = total > 0 ? 100.0 * double(through) / double(total) : 0.0;
    s->Post([](FtpEvents* owner, const QString& name, qint64 total, qint64 through,
               double position) { emit owner->OnProgress(name, total, through, position); },
            s->transferName, qint64(total), qint64(through), position);
    return 0;
}

FtpOutcome FtpSession::Perform(const QByteArray& url,
                               const std::function<void(CurlOptions&)>& setup, bool report) {
    if (!EnsureCurl()) return Unloaded(report);
    CURLcode code = CURLE_OK;
    // A server short of data connections refuses one now and then: each is asked once more, a
    // store from the file's first byte.
    for (bool again = true;; again = false) {
        FtpOutcome refused;
        if (!Begin(url, setup, refused)) {
            if (report) Report(refused);
            return refused;
        }
        code = Transfer();
        // A request cut short may leave the server in the middle of it, its answers still to
        // come: one of them would be read as the answer to the next command. Only a connection
        // whose last command was answered stays.
        if (!Answered(code)) Drop();
        if (!again || !DataRefused(code) || Stopped()) break;
        if (source != nullptr && std::fseek(source, 0, SEEK_SET) != 0) break;
    }
    const FtpOutcome outcome = Judge(code);
    if (outcome.code == FtpResult::TimedOut) {
        Post([](FtpEvents* owner) { emit owner->OnTimeout(); });
    }
    if (report) Report(outcome);
    return outcome;
}

bool FtpSession::Begin(const QByteArray& url, const std::function<void(CurlOptions&)>& setup,
                       FtpOutcome& refused) {
    // A connection dropped goes with its handle.
    if (curl == nullptr) curl = Curl().curl_easy_init();
    if (curl == nullptr) {
        refused = {FtpResult::LibraryBase + CURLE_FAILED_INIT, QStringLiteral("No handle")};
        return false;
    }
    // A reset keeps the live connection and drops the previous request's options.
    Curl().curl_easy_reset(curl);
    pendingLine.clear();
    lastReply.clear();
    lastReplyCode = 0;
    exchanges.clear();
    lastMoved = -1;
    handedOver = 0;
    received = 0;
    holdingEnd = false;
    wholeAcked = false;
    dataFault.clear();
    waitingAnswerRead = false;
    lastReported = -1;
    lastProgressMs = 0;
    silent = false;
    discarding = false;
    Stir();
    errorBuffer[0] = '\0';
    // The library keeps its own copies of the strings it is given.
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    CurlOptions options(curl);
    options.Set(CURLOPT_URL, url.constData())
        .Set(CURLOPT_USERNAME, user.constData())
        .Set(CURLOPT_PASSWORD, password.constData())
        .Set(CURLOPT_NOSIGNAL, 1L)
        .Set(CURLOPT_OPENSOCKETFUNCTION, &FtpSession::OnOpenSocket)
        .Set(CURLOPT_OPENSOCKETDATA, this)
        .Set(CURLOPT_CLOSESOCKETFUNCTION, &FtpSession::OnCloseSocket)
        .Set(CURLOPT_CLOSESOCKETDATA, this)
        .Set(CURLOPT_ERRORBUFFER, errorBuffer)
        .Set(CURLOPT_HEADERFUNCTION, &FtpSession::OnHeader)
        .Set(CURLOPT_HEADERDATA, this)
        .Set(CURLOPT_DEBUGFUNCTION, &FtpSession::OnDebug)
        .Set(CURLOPT_DEBUGDATA, this)
        .Set(CURLOPT_VERBOSE, 1L)
        .Set(CURLOPT_NOPROGRESS, 0L)
        .Set(CURLOPT_XFERINFOFUNCTION, &FtpSession::OnProgress)
        .Set(CURLOPT_XFERINFODATA, this);
    if (!login.passive) options.Set(CURLOPT_FTPPORT, "-");
    // Nothing comes back while a connection is being opened: that wait is silence whole. The
    // replies are bounded by the silence watch, which the library's own bound must not undercut:
    // the end of a slow upload is answered only once its last bytes are through.
    options.Set(CURLOPT_CONNECTTIMEOUT, long(login.timeout))
        .Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyBackstopSeconds);
    setup(options);
    // A request the library would not take whole is not sent at all.
    if (!options.Ok()) {
        refused = {FtpResult::LibraryBase + int32_t(options.Code()), options.Error()};
        return false;
    }
    return true;
}

// The request on the session's multi handle, which keeps the connection between requests.
// libcurl's own loop (curl_easy_perform) may wait a whole second for nothing after the reply to
// EPSV, before it opens the data connection; this loop looks again every kStepMs. It also ends a
// request that was stopped or has gone silent in a state where the library calls back nothing.
CURLcode FtpSession::Transfer() {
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
        if (done) break;
        if (Stopped()) {
            discarding = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Bytes leaving the system's buffers are a sign of life even where the library calls
        // nothing back, as while the end of an upload is held back.
        WatchSending();
        if (DataLost()) {
            result = CURLE_PARTIAL_FILE;
            break;
        }
        if (holdingEnd && Unsent() == 0) {
            holdingEnd = false;
            Curl().curl_easy_pause(curl, CURLPAUSE_CONT);
        }
        if (SilenceOver()) {
            silent = true;
            discarding = true;
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        Curl().curl_multi_poll(multi, nullptr, 0, kStepMs, nullptr);
    }
    if (result == CURLE_OK && source != nullptr) result = SettleUpload();
    // Taken off mid-way, the request is stopped and its connection closed without a word. What
    // a request that failed still had on its way is no use to the server.
    if (result != CURLE_OK) discarding = true;
    Curl().curl_multi_remove_handle(multi, curl);
    CloseDrained(true);
    return result;
}

FtpOutcome FtpSession::Unloaded(bool report) {
    const FtpOutcome outcome{FtpResult::LibraryBase + CURLE_FAILED_INIT, Curl().unloadedText};
    if (report) Report(outcome);
    return outcome;
}

FtpOutcome FtpSession::Judge(CURLcode code) const {
    if (code == CURLE_OK && dataFault.isEmpty()) return {};
    if (silent) {
        const int64_t seconds = SilenceBoundMs() / 1000;
        return {FtpResult::TimedOut,
                wholeAcked ? QStringLiteral("No answer to the end of the transfer for %1 s, every "
                                            "byte having reached the server")
                                 .arg(seconds)
                           : QStringLiteral("No reply and nothing sent for %1 s").arg(seconds)};
    }
    // Whatever ended an operation that was asked to stop (the library's abort, or a connection
    // cut off), the operation was cancelled.
    if (cancel && !tidying) return {FtpResult::Cancelled, QStringLiteral("Operation cancelled")};
    FtpOutcome lost;
    if (DataJudged(code, lost)) return lost;
    // The library reads a 421 (the server closes the connection, whatever the command) as a
    // time-out of its own.
    if (lastReplyCode == kReplyClosing) {
        return {FtpResult::ServerClosed, QStringLiteral("The server closed the connection: ") +
                                             QString::fromUtf8(lastReply)};
    }
    QString text = errorBuffer[0] != '\0' ? QString::fromUtf8(errorBuffer)
                                          : QString::fromUtf8(Curl().curl_easy_strerror(code));
    if (lastReplyCode >= 400) text += QStringLiteral(" (") + QString::fromUtf8(lastReply) + ')';
    return {FtpResult::LibraryBase + int32_t(code), text};
}

void FtpSession::Report(const FtpOutcome& outcome) {
    if (outcome.code == FtpResult::Ok) return;
    Post([](FtpEvents* owner, int32_t code,
            const QString& description) { emit owner->OnError(code, description); },
         outcome.code, outcome.description);
}

FtpOutcome FtpSession::Quote(const QString& folder, const QStringList& commands, bool report) {
    // The command list is the library's own: the library comes first.
    if (!EnsureCurl()) return Unloaded(report);
    curl_slist* list = nullptr;
    for (const QString& command : commands) {
        list = Curl().curl_slist_append(list, command.toUtf8().constData());
    }
    const auto perform = [&] {
        return Perform(
            Url(folder, true),
            [list](CurlOptions& options) {
                options.Set(CURLOPT_NOBODY, 1L).Set(CURLOPT_QUOTE, list);
            },
            report);
    };
    FtpOutcome outcome = perform();
    // The library takes up again a connection that the server has just closed, and finds it
    // dead only as the first command goes: nothing of the list was answered, nothing was done.
    if (LostUnanswered(outcome)) {
        Drop();
        outcome = perform();
    }
    if (curl != nullptr) Curl().curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    Curl().curl_slist_free_all(list);
    return outcome;
}

bool FtpSession::Answered(CURLcode code) {
    switch (code) {
        case CURLE_OK:
        case CURLE_QUOTE_ERROR:
        case CURLE_LOGIN_DENIED:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_UPLOAD_FAILED: return true;
        default: return false;
    }
}

bool FtpSession::LostUnanswered(const FtpOutcome& outcome) const {
    switch (CURLcode(outcome.code - FtpResult::LibraryBase)) {
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING: break;
        default: return false;
    }
    return !Stopped() && std::all_of(exchanges.begin(), exchanges.end(),
                                     [](const FtpExchange& e) { return e.codes.isEmpty(); });
}

FtpOutcome FtpSession::List(const QString& folder, bool report, bool hidden) {
    body.clear();
    return Perform(
        Url(folder, true),
        [this, hidden](CurlOptions& options) {
            if (hidden) options.Set(CURLOPT_CUSTOMREQUEST, "LIST -a");
            options.Set(CURLOPT_WRITEFUNCTION, &FtpSession::OnBody).Set(CURLOPT_WRITEDATA, this);
        },
        report);
}

FtpOutcome FtpSession::Count(const QString& path) {
    counted = 0;
    return Perform(
        Url(path, false),
        [this](CurlOptions& options) {
            // Without the size asked first: a server that describes no name starting with a dot
            // answers SIZE 550, which the library would take for a missing file, and sends it all
            // the same.
            options.Set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L)
                .Set(CURLOPT_WRITEFUNCTION, &FtpSession::OnCount)
                .Set(CURLOPT_WRITEDATA, this);
        },
        false);
}

const FtpExchange* FtpSession::ExchangeOf(const QByteArray& command) const {
    for (auto it = exchanges.crbegin(); it != exchanges.crend(); ++it) {
        if (it->command == command) return &*it;
    }
    return nullptr;
}

FtpOutcome FtpSession::LogIn(QString& entry) {
    const QByteArray url = "ftp://" + QUrl::toPercentEncoding(login.server, ":[]") + ':' +
                           QByteArray::number(login.port) + '/';
    const FtpOutcome result =
        Perform(url, [](CurlOptions& options) { options.Set(CURLOPT_NOBODY, 1L); });
    if (result.code == FtpResult::Ok) {
        const char* path = nullptr;
        Curl().curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &path);
        entry = path != nullptr ? QString::fromUtf8(path) : QStringLiteral("/");
    }
    return result;
}

bool FtpSession::OffersMlst(const QString& folder) {
    if (featuresAsked) return mlst;
    const FtpOutcome asked = Quote(folder, {QStringLiteral("*FEAT")}, false);
    const FtpExchange* feat = ExchangeOf("FEAT");
    // Only an answer on the connection counts: a lost one is asked again on the next.
    if (feat == nullptr || feat->codes.isEmpty()) return false;
    featuresAsked = true;
    mlst = false;
    if (asked.code == FtpResult::Ok && feat->codes.last() < 300) {
        for (const QByteArray& line : feat->lines) {
            if (line.toUpper() == "MLST" || line.toUpper().startsWith("MLST ")) mlst = true;
        }
    }
    return mlst;
}

bool FtpSession::Note(const std::vector<FtpJournalEntry>& put,
                      const std::vector<FtpJournalEntry>& drop) {
    // No journal is one that cannot be written: no step that needs a later put-back is taken.
    if (journal == nullptr) return false;
    QString fault;
    const bool kept = journal->Change(put, drop, fault);
    // A failure that goes on is told once; the journal keeps its text.
    if (!fault.isEmpty()) {
        Post([](FtpEvents* owner, const QString& told) { emit owner->OnJournalFault(told); },
             fault);
    }
    return kept;
}

void FtpSession::Close() {
    featuresAsked = false;
    mlst = false;
    if (multi != nullptr) Curl().curl_multi_cleanup(multi);
    multi = nullptr;
    if (curl != nullptr) Curl().curl_easy_cleanup(curl);
    curl = nullptr;
    discarding = true;
    CloseDrained(true);
}

void FtpSession::Drop() {
    Cut();
    Close();
}

}  // namespace Net
