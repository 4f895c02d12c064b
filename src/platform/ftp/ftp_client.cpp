// The FTP component of ftp_client.h on libcurl (its own tries are ftp_client_retries.cpp's). One
// easy handle and one multi handle per component keep the control connection between operations
// (ftp_session.h); each operation performs its requests on it from a worker thread (never two at
// once), while the calling thread runs a local event loop that delivers the worker's events in
// order and ends when the worker has. The session is shared between the component and the operation
// under way: a component destroyed during an operation stops its worker and leaves the session to
// it.
#include "platform/ftp/ftp_client.h"

#include <curl/curl.h>

#include <QDate>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/eventloop/handed_over.h"
#include "platform/ftp/ftp_repair.h"
#include "platform/ftp/ftp_replacement.h"
#include "platform/ftp/ftp_session.h"
#include "platform/net/curl_options.h"
#include "platform/paths/path_mapper.h"

namespace Net {

namespace {

// A disconnect waits for the operation under way to end, which may first put the server's files
// right after its cancel: that many requests, each bounded by the time-out, and a margin.
constexpr int kTidyRequests = 6;
constexpr int kCancelGraceMs = 5000;
// How long a disconnect lets the server answer QUIT, and while the component holds a cancel (the
// program is closing).
constexpr int kQuitWaitMs = 3000;
constexpr int kHeldQuitWaitMs = 1000;

// path relative to base unless it is absolute; the result is absolute and normalised.
QString ResolveFrom(const QString& base, const QString& path) {
    const QString joined =
        path.startsWith(QLatin1Char('/')) ? path : base + QLatin1Char('/') + path;
    return QLatin1Char('/') + PathSegments(joined).join(QLatin1Char('/'));
}

// A control character would end a command early and let the rest pass as another one.
bool HasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The store of a local file to a remote path, the whole file from its first byte each time.
std::function<FtpOutcome(const QString&)> StoreOf(FtpSession& s, std::FILE* source, qint64 size,
                                                  const QString& name) {
    return [&s, source, size, name](const QString& remote) {
        std::fseek(source, 0, SEEK_SET);
        s.source = source;
        s.transferName = name;
        s.transferTotal = size;
        s.Post([](FtpEvents* owner, const QString& name,
                  qint64 size) { emit owner->OnTransferStart(name, size); },
               name, qint64(size));
        FtpOutcome result = s.Perform(
            s.Url(remote, false),
            [&s, size](CurlOptions& options) {
                options.Set(CURLOPT_UPLOAD, 1L)
                    .Set(CURLOPT_READFUNCTION, &FtpSession::OnRead)
                    .Set(CURLOPT_READDATA, &s)
                    .Set(CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
            },
            false);
        s.source = nullptr;
        return result;
    };
}

// A local file opened for an upload, and its size; closed with this.
class LocalFile {
public:
    explicit LocalFile(const QString& windowsPath)
        : file_(std::fopen(Paths::ToNative(windowsPath).toLocal8Bit().constData(), "rb")) {
        if (file_ == nullptr) return;
        std::fseek(file_, 0, SEEK_END);
        size_ = std::ftell(file_);
        std::fseek(file_, 0, SEEK_SET);
    }
    ~LocalFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    std::FILE* Get() const { return file_; }
    qint64 Size() const { return size_; }

private:
    std::FILE* file_;
    qint64 size_ = 0;
};

}  // namespace

FtpClient::FtpClient(QObject* parent)
    : FtpEvents(parent), session_(std::make_shared<FtpSession>()), retryTimer_(new QTimer(this)) {
    session_->owner = this;
    QString fault;
    journal_ = FtpJournal::Open(QString(), fault);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &FtpClient::RetryTick);
    connect(this, &FtpClient::OnEarlierFileAside, this, &FtpClient::Aside);
    connect(this, &FtpClient::OnLeftoverStays, this, &FtpClient::Leftover);
}

FtpClient::~FtpClient() {
    // An operation under way belongs to a caller further up this thread's stack, whose worker
    // still uses the session: the worker is stopped (connections cut, none opened any more) and
    // the session left to that call, which frees it once its worker has ended. An idle
    // connection closes with the session, without waiting for the server's answer to QUIT:
    // nobody is left to wait for it. A try of the component's own stops as quickly, and is
    // waited for: nothing up the stack waits for it.
    session_->Abandon();
    if (retryWorker_.joinable()) retryWorker_.join();
}

QString FtpClient::TemporaryName(const QString& finalName) const {
    return TemporaryPath(QLatin1Char('/') + finalName, false, journal_->Mark()).mid(1);
}

QString FtpClient::AsideName(const QString& finalName) const {
    return AsidePath(QLatin1Char('/') + finalName, 0, false, journal_->Mark()).mid(1);
}

QString FtpClient::Mark() const {
    return journal_->Mark();
}

void FtpClient::SetJournal(const QString& path) {
    QString fault;
    journal_ = FtpJournal::Open(path.isEmpty() ? QString() : Paths::ToNative(path), fault);
    if (!fault.isEmpty()) emit OnJournalFault(fault);
}

FtpLogin FtpClient::Login() const {
    return {ServerName, Port, UserName, Password, Passive, TimeoutSeconds()};
}

void FtpClient::Prepare(FtpSession& s, const FtpLogin& login) {
    s.login = login;
    s.journal = journal_;
    s.serverKey = login.Key();
    s.cancel = false;
    lastLogin_ = login;
}

std::optional<FtpClient::Outcome> FtpClient::Run(const std::function<Outcome(FtpSession&)>& job,
                                                 int cutAfterMs) {
    // Held by this call too, so that the worker never outlives its session.
    const std::shared_ptr<FtpSession> session = session_;
    const QPointer<FtpClient> self(this);
    FtpSession& s = *session;
    Prepare(s, Login());
    busy_ = true;
    Outcome outcome;
    QEventLoop loop;
    runLoop_ = &loop;
    // The timers hold the session weakly: a timer outlives its context until it is due, and the
    // session, with its connection and its journal, goes with the component.
    if (cutAfterMs > 0) {
        QTimer::singleShot(cutAfterMs, &loop, [weak = std::weak_ptr(session)] {
            if (const std::shared_ptr<FtpSession> cut = weak.lock()) cut->Cut();
        });
    }
    std::thread worker([&] {
        outcome = job(s);
        // Posted after every event of the job, so the caller returns once they are delivered.
        s.Post([](FtpEvents* events) {
            // The session's events go to the component that owns it.
            auto* owner = static_cast<FtpClient*>(events);
            owner->busy_ = false;
            emit owner->Idle();
        });
        EventLoop::PostTo(&loop, [&loop] { loop.quit(); });
    });
    loop.exec();
    worker.join();
    if (self.isNull()) return std::nullopt;
    runLoop_ = nullptr;
    busy_ = false;
    if (outcome.code != FtpResult::Ok) lastReply_ = QString::fromUtf8(s.lastReply);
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

int32_t FtpClient::Refusal() {
    if (session_->held) return Refused();
    if (!connected_) return Finish({FtpResult::NotConnected, QStringLiteral("Not connected")});
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    return FtpResult::Ok;
}

bool FtpClient::WaitIdle() {
    if (!busy_) return true;
    const QPointer<FtpClient> self(this);
    QEventLoop loop;
    connect(this, &FtpClient::Idle, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(TimeoutSeconds() * 1000 * kTidyRequests + kCancelGraceMs, &loop,
                       &QEventLoop::quit);
    loop.exec();
    return !self.isNull() && !busy_;
}

QString FtpClient::Resolve(const QString& folder) const {
    return ResolveFrom(remoteFolder_, folder);
}

int32_t FtpClient::Connect() {
    if (session_->held) return Refused();
    if (!StopRetry()) return FtpResult::Cancelled;
    if (busy_) return Finish({FtpResult::Busy, QStringLiteral("Another operation is under way")});
    QString entry;
    const std::optional<Outcome> outcome = Run([&entry](FtpSession& s) {
        Outcome result = s.LogIn(entry);
        if (result.code == FtpResult::Ok) {
            RepairServer(s, RepairTime::AtConnect);
        } else {
            s.Close();
        }
        return result;
    });
    if (!outcome) return FtpResult::Cancelled;
    connected_ = outcome->code == FtpResult::Ok;
    plainUploads_ = false;
    plainNames_ = false;
    plainTemporary_ = false;
    staged_.clear();
    loginFolder_ = connected_ ? ResolveFrom(QStringLiteral("/"), entry) : QString();
    remoteFolder_ = loginFolder_;
    return Finish(*outcome);
}

void FtpClient::Cancel() {
    session_->cancel = true;
    if (busy_) {
        // A tidying step by then has a bound of its own.
        QObject* context = runLoop_ != nullptr ? static_cast<QObject*>(runLoop_) : this;
        QTimer::singleShot(kStopCutMs, context, [weak = std::weak_ptr(session_)] {
            const std::shared_ptr<FtpSession> session = weak.lock();
            if (session != nullptr && !session->tidying) session->Cut();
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
    // Files sent for a set that never took its place are no use on the server; while the program
    // closes, the journal keeps them for the next run.
    if (connected_ && !staged_.empty() && !session_->held) {
        const QPointer<FtpClient> self(this);
        DiscardStaged();
        if (self.isNull()) return FtpResult::Cancelled;
    }
    staged_.clear();
    const int quitWaitMs = session_->held ? kHeldQuitWaitMs : kQuitWaitMs;
    session_->held = false;
    const bool wasConnected = connected_;
    connected_ = false;
    plainUploads_ = false;
    plainNames_ = false;
    plainTemporary_ = false;
    remoteFolder_.clear();
    loginFolder_.clear();
    CloseDirectory();
    if (!wasConnected) return FtpResult::Ok;
    // The library sends QUIT as it closes the connection and waits for the answer.
    const std::optional<Outcome> outcome = Run(
        [](FtpSession& s) {
            s.Close();
            return Outcome{};
        },
        quitWaitMs);
    return outcome ? Finish(*outcome) : FtpResult::Cancelled;
}

int32_t FtpClient::OpenDirectory(const QString& folder, bool) {
    if (const int32_t refused = Refusal(); refused != FtpResult::Ok) return refused;
    CloseDirectory();
    const QString path = folder.isEmpty() ? remoteFolder_ : Resolve(folder);
    QByteArray answer;
    const std::optional<Outcome> outcome = Run([&](FtpSession& s) {
        Outcome result = s.List(path, true);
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
    if (const int32_t refused = Refusal(); refused != FtpResult::Ok) return refused;
    const QString path = Resolve(folder);
    // A request without a body on the folder makes the library walk into it, which the server
    // refuses for a folder that is missing or not one.
    const std::optional<Outcome> outcome = Run([&path](FtpSession& s) {
        return s.Perform(s.Url(path, true),
                         [](CurlOptions& options) { options.Set(CURLOPT_NOBODY, 1L); });
    });
    if (!outcome) return FtpResult::Cancelled;
    if (outcome->code == FtpResult::Ok) remoteFolder_ = path;
    return Finish(*outcome);
}

int32_t FtpClient::UploadFile(const QString& localPath, const QString& remotePath) {
    // A file of its own: a set being sent keeps its files.
    std::vector<StagedFile> pending = std::exchange(staged_, {});
    const qint64 pendingSet = set_;
    const QPointer<FtpClient> self(this);
    int32_t result = StageFile(localPath, remotePath);
    if (result == FtpResult::Ok && !self.isNull()) result = PlaceStaged();
    // Destroyed meanwhile: nothing of it may be touched.
    if (self.isNull()) return FtpResult::Cancelled;
    staged_ = std::move(pending);
    set_ = pendingSet;
    return result;
}

int32_t FtpClient::StageFile(const QString& localPath, const QString& remotePath) {
    sizeOnServer_ = -1;
    if (const int32_t refused = Refusal(); refused != FtpResult::Ok) return refused;
    const QString path = ResolveFrom(loginFolder_, remotePath);
    if (HasControlCharacter(path)) {
        return Finish({FtpResult::BadRemotePath,
                       QStringLiteral("The remote path holds a control character")});
    }
    const QString key = ServerKey();
    for (const FtpJournalEntry& e : journal_->Entries(key)) {
        if (e.final == path && e.PutsBack()) {
            return Finish({FtpResult::EarlierFileAside,
                           QStringLiteral("The earlier file of ") + path +
                               QStringLiteral(" still waits under ") + e.aside +
                               QStringLiteral(" to be put back: nothing takes its name before")});
        }
    }
    const LocalFile source(localPath);
    if (source.Get() == nullptr) {
        const QString text = QStringLiteral("Cannot read the local file: ") + localPath;
        emit OnError(FtpResult::LocalFileUnreadable, text);
        return Finish({FtpResult::LocalFileUnreadable, text});
    }
    const QString name = path.section(QLatin1Char('/'), -1);
    if (staged_.empty()) set_ = journal_->NewSet();
    FtpJournalEntry entry;
    entry.server = key;
    entry.set = set_;
    entry.publishes = Publishes;
    FtpManners manners{plainNames_, plainUploads_, plainTemporary_, journal_->Mark()};
    const bool inPlace = plainUploads_;
    qint64 held = -1;
    const std::optional<Outcome> outcome = Run([&](FtpSession& s) {
        const FtpUpload upload{path, source.Size(), StoreOf(s, source.Get(), source.Size(), name)};
        const Outcome result =
            inPlace ? UploadInPlace(s, upload, held) : Stage(s, upload, manners, entry, held);
        s.Report(result);
        return result;
    });
    if (!outcome) return FtpResult::Cancelled;
    plainNames_ = manners.plainNames;
    plainTemporary_ = manners.plainTemporary;
    sizeOnServer_ = held;
    if (outcome->code == FtpResult::Ok && !inPlace) staged_.push_back({localPath, entry});
    return Finish(*outcome);
}

int32_t FtpClient::PlaceStaged() {
    left_.clear();
    if (staged_.empty()) return FtpResult::Ok;
    if (const int32_t refused = Refusal(); refused != FtpResult::Ok) return refused;
    const std::vector<StagedFile> files = std::exchange(staged_, {});
    // Opened again: a server that turns out to refuse renames gets each file again in place.
    std::vector<std::unique_ptr<LocalFile>> sources;
    std::vector<FtpJournalEntry> entries;
    for (const StagedFile& file : files) {
        sources.push_back(std::make_unique<LocalFile>(file.local));
        entries.push_back(file.entry);
    }
    FtpManners manners{plainNames_, plainUploads_, plainTemporary_, journal_->Mark()};
    std::vector<FtpLeft> left;
    const std::optional<Outcome> outcome = Run([&](FtpSession& s) {
        std::vector<FtpUpload> uploads;
        for (size_t i = 0; i < entries.size(); ++i) {
            const QString name = entries[i].final.section(QLatin1Char('/'), -1);
            const LocalFile& source = *sources[i];
            FtpUpload upload{entries[i].final, source.Size(), [](const QString&) {
                                 return Outcome{FtpResult::LocalFileUnreadable,
                                                QStringLiteral("Cannot read the local file again")};
                             }};
            if (source.Get() != nullptr)
                upload.store = StoreOf(s, source.Get(), source.Size(), name);
            uploads.push_back(upload);
        }
        const Outcome result = PlaceSet(s, entries, uploads, manners, left);
        s.Report(result);
        return result;
    });
    if (!outcome) return FtpResult::Cancelled;
    plainNames_ = manners.plainNames;
    plainTemporary_ = manners.plainTemporary;
    if (manners.renamesRefused) plainUploads_ = true;
    left_ = std::move(left);
    return Finish(*outcome);
}

int32_t FtpClient::DiscardStaged() {
    if (staged_.empty()) return FtpResult::Ok;
    if (const int32_t refused = Refusal(); refused != FtpResult::Ok) return refused;
    std::vector<FtpJournalEntry> entries;
    for (const StagedFile& file : std::exchange(staged_, {})) entries.push_back(file.entry);
    const std::optional<Outcome> outcome = Run([&entries](FtpSession& s) {
        Discard(s, entries);
        return Outcome{};
    });
    return outcome ? Finish(*outcome) : FtpResult::Cancelled;
}

}  // namespace Net
