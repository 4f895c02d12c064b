// The downloader of downloader.h on the HTTP client: one GET to a file at a time. The time-out is
// kept here rather than left to the client, so that a silent transfer is told apart from a lost
// connection (the handlers answer the two differently).
#include "platform/net/downloader.h"

#include <QUrl>

#include "platform/net/http_client.h"
#include "platform/net/net_init.h"
#include "platform/paths/path_mapper.h"

namespace Net {

namespace {

// The client's own limits only back up the downloader's time-out, which ends first.
constexpr int kClientGraceMs = 2000;

QString JoinFolder(const QString& folder, const QString& file) {
    if (file.contains(u'\\') || file.contains(u'/') || folder.isEmpty()) return file;
    const bool ended = folder.endsWith(u'\\') || folder.endsWith(u'/');
    return ended ? folder + file : folder + u'\\' + file;
}

// "404 Not Found" from "HTTP/1.1 404 Not Found".
QString StatusText(const QStringList& headerLines) {
    if (headerLines.isEmpty()) return QStringLiteral("No status line");
    const QString& line = headerLines.first();
    const qsizetype space = line.indexOf(u' ');
    return space < 0 ? line : line.mid(space + 1).trimmed();
}

int StatusCode(const QStringList& headerLines) {
    return headerLines.isEmpty() ? 0 : StatusText(headerLines).section(u' ', 0, 0).toInt();
}

}  // namespace

Downloader::Downloader(QObject* parent) : QObject(parent), http_(new HttpClient(this)) {
    stall_.setSingleShot(true);
    connect(&stall_, &QTimer::timeout, this, &Downloader::Stalled);
    connect(http_, &HttpClient::RequestSent, this,
            [this](quint64 id, const QString&, const QString&) {
                if (id == request_) stall_.start();
            });
    connect(http_, &HttpClient::ReceiveProgress, this,
            [this](quint64 id, qint64 received, qint64 total) {
                if (id != request_ || !busy_) return;
                stall_.start();
                item_.ResourceSize = total;
                item_.BytesProceed = received;
                emit OnDataItemProceed();
            });
    connect(http_, &HttpClient::Response, this,
            [this](quint64 id, const QString&, const QString&, const QStringList& headerLines) {
                if (id != request_ || !busy_) return;
                const int status = StatusCode(headerLines);
                if (status != 200) {
                    // The client has left no file for an answer other than 200.
                    Fail(StatusText(headerLines), status);
                    return;
                }
                stall_.stop();
                busy_ = false;
                request_ = 0;
                errorText_.clear();
                emit OnStatusChanged(DownloadStatus::Success);
            });
    connect(
        http_, &HttpClient::RequestFailed, this,
        [this](quint64 id, const QString&, const QString&, int32_t number, const QString& text) {
            if (id == request_ && busy_) Fail(text, number);
        });
}

Downloader::~Downloader() = default;

bool Downloader::Start() {
    if (busy_) {
        errorText_ = QStringLiteral("A download is already under way");
        return false;
    }
    errorText_.clear();
    item_ = DownloadItem();
    target_ = Paths::ToNative(JoinFolder(LocalFolder, LocalFile));
    if (!IsWebAddress(QUrl(URL.trimmed(), QUrl::TolerantMode))) {
        Fail(QStringLiteral("Only http and https addresses are downloaded: ") + URL,
             HttpError::BadUrl);
        return false;
    }
    const int timeOut = std::max(1, TimeOut);
    http_->SetTimeouts(timeOut + kClientGraceMs, timeOut + kClientGraceMs,
                       std::max(timeOut, TotalTimeOut));
    http_->SetLowSpeedLimit(LowSpeedLimit);
    http_->SetMaxBodyBytes(std::max<qint64>(0, MaxBytes));
    request_ = http_->GetToFile(URL, target_);
    if (request_ == 0) {
        Fail(http_->LastErrorText(), http_->LastError());
        return false;
    }
    busy_ = true;
    stall_.start(timeOut);
    emit OnStatusChanged(DownloadStatus::InProcess);
    return true;
}

void Downloader::Fail(const QString& text, int32_t code) {
    stall_.stop();
    busy_ = false;
    request_ = 0;
    errorText_ = text;
    emit OnError(text, code);
    emit OnStatusChanged(DownloadStatus::Failed);
}

void Downloader::Stalled() {
    if (!busy_) return;
    // Abandons the transfer: the client's close returns once its worker has dropped the partial
    // file, so none is left when the events below run, and a download started from them to the
    // same file keeps its own.
    http_->Close();
    Fail(QStringLiteral("No data within %1 ms").arg(std::max(1, TimeOut)), kDownloadTimedOut);
}

}  // namespace Net
