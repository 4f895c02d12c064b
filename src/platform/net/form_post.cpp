// The multipart post on libcurl. The worker thread owns the curl handle from start to end and
// reads only its job, filled before it starts; it posts its news to the local event loop in which
// the caller's thread waits, and only that thread looks at the component, which may even go
// during the post. The layer needs nothing above it. libcurl keeps the speed floor; the answer's
// time is watched in the library's progress calls (at least one a second), which also notice a
// cancel, and its size as its bytes come.
#include "platform/net/form_post.h"

#include <curl/curl.h>

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/eventloop/handed_over.h"
#include "platform/net/curl_calls.h"
#include "platform/net/curl_options.h"
#include "platform/net/net_init.h"

namespace Net {
namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct JobField {
    std::string name;
    std::string value;  // the text, or the file's native path
    bool isFile = false;
};

// The caller's side of a post, on the caller's stack until the worker has been joined: the worker
// posts to the loop, and what it posts reads the component there, on the caller's thread.
struct Waiter {
    QEventLoop loop;
    QPointer<FormPost> owner;
};

// What the worker needs, filled before it starts, kept alive by both threads.
struct Job {
    std::string url;
    std::vector<JobField> fields;
    long connectTimeoutMs = 0;
    long lowSpeedLimit = 1;
    long lowSpeedSeconds = 1;
    int64_t answerTimeoutMs = 0;    // 0: no bound
    curl_off_t maxAnswerBytes = 0;  // 0: no bound
    std::shared_ptr<std::atomic<bool>> cancel;
    Waiter* waiter = nullptr;  // handed back to the caller's thread, never read here
    curl_off_t lastSent = -1;
    curl_off_t lastTotal = -1;
    int64_t formSentMs = 0;  // when the form's last byte left, 0 until then
    bool answerLate = false;
    bool tooLarge = false;
    std::string body;
    PostResult result;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->maxAnswerBytes > 0 && curl_off_t(job->body.size() + n) > job->maxAnswerBytes) {
        // The bytes up to the bound are kept: what the server said there is still shown.
        job->body.append(data, size_t(job->maxAnswerBytes - curl_off_t(job->body.size())));
        job->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    job->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* job = static_cast<Job*>(user);
    if (job->cancel->load()) return 1;
    const int64_t now = NowMs();
    if (job->formSentMs == 0 && ulTotal > 0 && ulNow >= ulTotal) job->formSentMs = now;
    if (job->answerTimeoutMs > 0 && job->formSentMs != 0 &&
        now - job->formSentMs >= job->answerTimeoutMs) {
        job->answerLate = true;
        return 1;
    }
    if (ulNow != job->lastSent || ulTotal != job->lastTotal) {
        job->lastSent = ulNow;
        job->lastTotal = ulTotal;
        Waiter* waiter = job->waiter;
        const qint64 sent = ulNow;
        const qint64 total = ulTotal;
        EventLoop::PostTo(&waiter->loop, [waiter, sent, total] {
            if (waiter->owner) emit waiter->owner->SendProgress(sent, total);
        });
    }
    return 0;
}

// The transfer itself, once every option is set, and what its end means.
void Perform(Job& job, CURL* curl, const char* errorText) {
    const CURLcode code = Curl().curl_easy_perform(curl);
    long status = 0;
    Curl().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t connectTime = 0;
    Curl().curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);

    PostResult& result = job.result;
    if (code == CURLE_OK) {
        result.Status = int(status);
        result.Body = QByteArray::fromStdString(job.body);
    } else if (job.tooLarge && status > 0) {
        // The status came before the body: it is the server's word on the form, however much
        // it then says.
        result.Status = int(status);
        result.Body = QByteArray::fromStdString(job.body);
        result.BodyCut = true;
    } else if (job.tooLarge) {
        result.Failure = PostFailure::TooLarge;
        result.Error = QStringLiteral("The answer is larger than %1 bytes").arg(job.maxAnswerBytes);
    } else {
        result.Error =
            QString::fromUtf8(errorText[0] != 0 ? errorText : Curl().curl_easy_strerror(code));
        switch (code) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY: result.Failure = PostFailure::Unreachable; break;
            case CURLE_OPERATION_TIMEDOUT:
                // A time-out before any connection means the server could not be reached; after
                // it, the post went under the speed floor for the stall window.
                result.Failure =
                    connectTime == 0 ? PostFailure::Unreachable : PostFailure::TimedOut;
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                if (job.answerLate) {
                    result.Failure = PostFailure::TimedOut;
                    result.Error = QStringLiteral("No whole answer within %1 ms of the form")
                                       .arg(job.answerTimeoutMs);
                } else {
                    result.Failure = PostFailure::Cancelled;
                    result.Error = QStringLiteral("The post was cancelled");
                }
                break;
            default: result.Failure = PostFailure::Other; break;
        }
    }
}

// The blocking transfer, on the worker thread.
void RunJob(Job& job) {
    CURL* curl = Curl().curl_easy_init();
    if (curl == nullptr) {
        job.result.Failure = PostFailure::Other;
        job.result.Error = QStringLiteral("The transfer could not be prepared");
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_mime* mime = Curl().curl_mime_init(curl);
    for (const JobField& field : job.fields) {
        curl_mimepart* part = Curl().curl_mime_addpart(mime);
        Curl().curl_mime_name(part, field.name.c_str());
        if (field.isFile) {
            Curl().curl_mime_filedata(part, field.value.c_str());
        } else {
            Curl().curl_mime_data(part, field.value.data(), field.value.size());
        }
    }
    // The server answers the whole form; waiting for a "100 Continue" first only delays it.
    curl_slist* headers = Curl().curl_slist_append(nullptr, "Expect:");
    CurlOptions options(curl);
    options.Set(CURLOPT_URL, job.url.c_str())
        .Set(CURLOPT_PROTOCOLS_STR, "http,https")
        .Set(CURLOPT_MIMEPOST, mime)
        .Set(CURLOPT_HTTPHEADER, headers)
        .Set(CURLOPT_NOSIGNAL, 1L)
        .Set(CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs)
        .Set(CURLOPT_LOW_SPEED_LIMIT, job.lowSpeedLimit)
        .Set(CURLOPT_LOW_SPEED_TIME, job.lowSpeedSeconds)
        .Set(CURLOPT_ERRORBUFFER, errorText)
        .Set(CURLOPT_WRITEFUNCTION, WriteBody)
        .Set(CURLOPT_WRITEDATA, &job)
        .Set(CURLOPT_NOPROGRESS, 0L)
        .Set(CURLOPT_XFERINFOFUNCTION, Progress)
        .Set(CURLOPT_XFERINFODATA, &job);
    if (options.Ok()) {
        Perform(job, curl, errorText);
    } else {
        job.result.Failure = PostFailure::Other;
        job.result.Error = options.Error();
    }
    Curl().curl_slist_free_all(headers);
    Curl().curl_mime_free(mime);
    Curl().curl_easy_cleanup(curl);
}

}  // namespace

FormPost::FormPost(QObject* parent) : QObject(parent) {}

FormPost::~FormPost() {
    Cancel();
}

void FormPost::Clear() {
    fields_.clear();
}

void FormPost::AddText(const QString& name, const QString& value) {
    fields_.push_back({name.toUtf8(), value.toUtf8(), false});
}

void FormPost::AddFile(const QString& name, const QString& nativePath) {
    fields_.push_back({name.toUtf8(), QFile::encodeName(nativePath), true});
}

void FormPost::SetTimeouts(int connectMs, int lowSpeedWindowMs) {
    connectTimeoutMs_ = connectMs;
    lowSpeedWindowMs_ = lowSpeedWindowMs;
}

void FormPost::Cancel() {
    if (cancel_ != nullptr) *cancel_ = true;
}

PostResult FormPost::Post(const QString& url) {
    PostResult refused;
    if (busy_) {
        refused.Failure = PostFailure::Other;
        refused.Error = QStringLiteral("A post is already running");
        return refused;
    }
    if (!IsWebAddress(QUrl(url.trimmed(), QUrl::StrictMode))) {
        refused.Failure = PostFailure::BadUrl;
        refused.Error = QStringLiteral("Only http and https addresses are posted to");
        return refused;
    }
    if (!EnsureCurl()) {
        refused.Failure = PostFailure::Other;
        refused.Error = Curl().unloadedText;
        return refused;
    }
    busy_ = true;

    auto job = std::make_shared<Job>();
    job->url = url.trimmed().toStdString();
    for (const Field& field : fields_) {
        job->fields.push_back({field.name.toStdString(), field.value.toStdString(), field.isFile});
    }
    job->connectTimeoutMs = connectTimeoutMs_;
    job->lowSpeedLimit = std::max(1, lowSpeedBytesPerSecond_);
    job->lowSpeedSeconds = std::max(1, (lowSpeedWindowMs_ + 999) / 1000);
    job->answerTimeoutMs = std::max(0, answerTimeoutMs_);
    job->maxAnswerBytes = std::max<qint64>(0, maxAnswerBytes_);
    job->cancel = cancel_ = std::make_shared<std::atomic<bool>>(false);
    Waiter waiter;
    waiter.owner = this;
    job->waiter = &waiter;

    // The end is queued behind the last progress signal, so every progress reaches the caller
    // before Post returns.
    std::thread worker([job] {
        RunJob(*job);
        QEventLoop* loop = &job->waiter->loop;
        EventLoop::PostTo(loop, [loop] { loop->quit(); });
    });
    waiter.loop.exec();
    worker.join();
    // A component destroyed during the post cancelled it: its result is all there is left.
    if (waiter.owner) {
        cancel_.reset();
        busy_ = false;
    }
    return job->result;
}

}  // namespace Net
