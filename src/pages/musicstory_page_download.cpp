// The Music Story page's picture downloader and its events: the Music Story progress bar follows
// the transfer, a time-out or a bad ending is told to the user (once for one failure), other errors
// become incident lines.
// The events come while a picture display waits for the download; none of them touches its state.
#include <QProgressBar>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "musicstory/ms_download_events.h"
#include "pages/musicstory_page.h"
#include "platform/net/downloader.h"
#include "state/program_state.h"

namespace {

const QString kStatusLabel = QStringLiteral("Frm_Main:clDownLoader_OnStatusChanged");
const QString kProceedLabel = QStringLiteral("Frm_Main:clDownLoader_OnDataItemProceed");
const QString kErrorLabel = QStringLiteral("Frm_Main:clDownLoader_OnError");
const QString kUpdateLabel = QStringLiteral("Frm_Main:DownloadUpdateStatus");

void Warn(const QString& text) {
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                               Program.Caption);
}

}  // namespace

void MusicStoryPage::ConnectDownloader() {
    clDownLoader = new Net::Downloader(this);
    connect(clDownLoader, &Net::Downloader::OnStatusChanged, this,
            &MusicStoryPage::clDownLoader_OnStatusChanged);
    connect(clDownLoader, &Net::Downloader::OnDataItemProceed, this,
            &MusicStoryPage::clDownLoader_OnDataItemProceed);
    connect(clDownLoader, &Net::Downloader::OnError, this, &MusicStoryPage::clDownLoader_OnError);
}

void MusicStoryPage::clDownLoader_OnStatusChanged(int32_t status) {
    Lib_Public::EntryTrace(kStatusLabel);
    Lib_Public::TrapStep(kStatusLabel, [&] {
        // One failure, one box: a time-out has had its own.
        if (std::exchange(downloadTimeOutTold_, false) && status == Net::DownloadStatus::Failed)
            return;
        const QString text =
            Lib_MusicStory::DownloadStatusMessage(status, clDownLoader->ErrorText());
        if (!text.isEmpty()) Warn(text);
    });
}

void MusicStoryPage::clDownLoader_OnDataItemProceed() {
    Lib_Public::EntryTrace(kProceedLabel);
    Lib_Public::TrapStep(kProceedLabel,
                         [this] { DownloadUpdateStatus(clDownLoader->CurrentItem()); });
}

void MusicStoryPage::clDownLoader_OnError(const QString& text, int32_t code) {
    Lib_Public::EntryTrace(kErrorLabel);
    Lib_Public::TrapStep(kErrorLabel, [&] {
        const QString timeOut = Lib_MusicStory::DownloadTimeOutMessage(code, clDownLoader->TimeOut);
        if (!timeOut.isEmpty()) {
            downloadTimeOutTold_ = true;
            Warn(timeOut);
            return;
        }
        Lib_Public::TraceLog(-1, -1, -1, Lib_MusicStory::DownloadErrorLogLine(code, text), true);
    });
}

void MusicStoryPage::DownloadUpdateStatus(const Net::DownloadItem& item) {
    Lib_Public::EntryTrace(kUpdateLabel);
    Lib_Public::TrapStep(kUpdateLabel, [&] {
        if (ProgressBarMS != nullptr) Lib_MusicStory::ShowDownloadProgress(*ProgressBarMS, item);
    });
}
