// The words and bar moves of ms_download_events.h. The status texts sit in one table; the other
// statuses (work under way, success) say nothing.
#include "musicstory/ms_download_events.h"

#include <QLocale>
#include <QProgressBar>
#include <algorithm>
#include <array>
#include <limits>

#include "core/internet_errors.h"
#include "platform/net/downloader.h"

namespace Lib_MusicStory {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The URL moniker's "resource not found": the pane shows its own page, nothing to add.
constexpr int32_t kNavigateNotFound = int32_t(0x800C0005u);

struct StatusText {
    int32_t status;
    const char* text;
    bool withError;  // followed by two line breaks and the downloader's error text
};
constexpr std::array<StatusText, 4> kStatusTexts{{
    {Net::DownloadStatus::Unknown, "Erreur inconnue lors du download: ", true},
    {Net::DownloadStatus::Failed, "Download incomplet: ", true},
    {Net::DownloadStatus::ProcessedWithWarnings,
     "Download terminé. Attention il y a eu des problèmes.", false},
    {Net::DownloadStatus::Stopped, "Download stoppé", false},
}};

// The bar counts in int while the downloader counts in 64 bits. A negative count becomes 0, and
// 3,000,000,000 bytes become 2,147,483,647 instead of wrapping to a negative number.
int Clamped(qint64 count) {
    return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// A status outside the table gives an empty text, which tells the caller to show no message box.
// The error text is used only by the rows that set withError.
QString DownloadStatusMessage(int32_t status, const QString& errorText) {
    for (const StatusText& entry : kStatusTexts) {
        if (entry.status != status) continue;
        const QString text = QString::fromUtf8(entry.text);
        return entry.withError ? text + kCrLf + kCrLf + errorText : text;
    }
    return QString();
}

QString DownloadTimeOutMessage(int32_t code, int timeOutMs) {
    // Any other error gives an empty text here; its wording comes from DownloadErrorLogLine.
    if (code != Net::kDownloadTimedOut) return QString();
    // Dividing by 1000.0 keeps the fraction: 2500 ms gives 2.5, written "2,5" in a French locale.
    // The 'g' format adds no trailing zeros, so 30000 ms reads "30".
    return QStringLiteral("Download incomplet: Délai d'attente dépassé: ") +
           QLocale().toString(double(timeOutMs) / 1000.0, 'g', 15) + QStringLiteral(" s.");
}

QString DownloadErrorLogLine(int32_t code, const QString& text) {
    return QStringLiteral("Err: Download: ") + QString::number(code) + QStringLiteral(": ") + text;
}

void ShowDownloadProgress(QProgressBar& bar, const Net::DownloadItem& item) {
    const int size = Clamped(item.ResourceSize);
    // The maximum is set before the value because QProgressBar ignores a value outside its range.
    // It stays above the minimum, since a range of 0 to 0 would show Qt's busy animation instead
    // of a full bar.
    bar.setMaximum(bar.minimum() < size ? size : bar.minimum() + 1);
    const int received = Clamped(item.BytesProceed);
    // With a size of 1000 and 400 bytes received the bar stands at 400 of 1000. With size 0 and
    // minimum 0 the maximum is 1 and the test fails, so the value becomes 1 and the bar is full.
    bar.setValue(received < size ? received : bar.maximum());
}

QString OpenUrlLogLine(const QString& url) {
    return QStringLiteral("InetDownload: OpenURL: ") + url;
}

QString UnloadablePictureLogLine(const QString& path) {
    return QStringLiteral("Err: Unable to load picture file: ") + path;
}

QString UnloadablePictureMessage(const QString& path) {
    return QStringLiteral("Impossible d'afficher l'image correspondant au fichier:") + kCrLf +
           kCrLf + path;
}

// A caller has to test for an empty text before it opens a message box, as with
// DownloadStatusMessage.
QString NavigateErrorMessage(int32_t status) {
    if (status == kNavigateNotFound) return QString();
    return QStringLiteral("Err: ") + QString::number(status) + QStringLiteral(": ") +
           Lib_Public::LibErreurConnexionInternet(status);
}

}  // namespace Lib_MusicStory
