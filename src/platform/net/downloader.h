// The downloader control of the main window: fetches one http or https resource into a local
// file, started at once and carried on while the window's messages run, with a busy state and
// status, progress and error events on the owner's thread, in the manner of the Music Story
// pictures' waiting loop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "platform/net/http_bounds.h"

namespace Net {

class HttpClient;

// The status codes of StatusChanged.
namespace DownloadStatus {
inline constexpr int32_t Unknown = 0;
inline constexpr int32_t InProcess = 1;
// The transfer ended without its file: ErrorText says why.
inline constexpr int32_t Failed = 2;
inline constexpr int32_t ProcessedWithWarnings = 3;
inline constexpr int32_t Success = 4;
inline constexpr int32_t Stopped = 5;
}  // namespace DownloadStatus

// The error code of OnError for a transfer that stayed silent longer than the time-out (the
// Windows wait time-out code, which the handlers compare).
inline constexpr int32_t kDownloadTimedOut = 258;

// The progress of the resource under way; ResourceSize is 0 while the server has not announced
// it.
struct DownloadItem {
    qint64 ResourceSize = 0;
    qint64 BytesProceed = 0;
};

class Downloader : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultTimeOutMs = 60000;
    // Pictures are small; anything much bigger is not what was asked for.
    static constexpr qint64 kDefaultMaxBytes = 16 * 1024 * 1024;
    // A transfer that keeps below this speed over the time-out fails, and no transfer lasts
    // longer than the total bound: a host that trickles cannot keep the downloader busy (and the
    // window, which waits for it, open) for hours.
    static constexpr int kDefaultLowSpeedLimit = HttpBounds::kLowSpeedBytesPerSecond;
    static constexpr int kDefaultTotalTimeOutMs = HttpBounds::kAnswerTotalMs;

    explicit Downloader(QObject* parent = nullptr);
    // A transfer under way is abandoned without events; its partial file goes.
    ~Downloader() override;

    // The settings, read by Start. LocalFile is the whole path (the suite's Windows form or
    // native); a bare file name is put into LocalFolder.
    QString URL;
    QString LocalFolder;
    QString LocalFile;
    // Kept for the callers that set them; one connection fetches the whole file at once.
    int TryCount = 1;
    int BatchSize = 4096;
    // The longest time the transfer may stay without a byte coming, connection included.
    int TimeOut = kDefaultTimeOutMs;
    // Bytes a second the transfer must average over the time-out.
    int LowSpeedLimit = kDefaultLowSpeedLimit;
    // The longest time the whole transfer may take.
    int TotalTimeOut = kDefaultTotalTimeOutMs;
    qint64 MaxBytes = kDefaultMaxBytes;

    // Starts the transfer and returns at once; the body goes into "<file>.part", which replaces
    // the file only on a 200 answer. False, with ErrorText set, when a transfer is already under
    // way (no event follows) or the URL is not an http or https one (OnError and a Failed
    // status follow at once, Busy stays false).
    bool Start();
    // True from Start until the transfer has ended in any way.
    bool Busy() const { return busy_; }
    // The downloader's account of the last failure, empty after a success.
    QString ErrorText() const { return errorText_; }
    const DownloadItem& CurrentItem() const { return item_; }
    // The file the last Start wrote, native.
    QString TargetPath() const { return target_; }

signals:
    void OnStatusChanged(int32_t status);
    // CurrentItem has moved.
    void OnDataItemProceed();
    void OnError(const QString& text, int32_t code);

private:
    void Fail(const QString& text, int32_t code);
    void Stalled();

    HttpClient* http_ = nullptr;
    QTimer stall_;
    bool busy_ = false;
    quint64 request_ = 0;
    QString target_;
    QString errorText_;
    DownloadItem item_;
};

}  // namespace Net
