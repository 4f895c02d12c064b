// The main window's picture downloader and its events: the Music Story progress bar follows the
// transfer, a time-out or a bad ending is told to the user, other errors become incident lines.
// The events come while a picture display waits for the download; none of them touches its state.
#include <QProgressBar>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "mainwindow/frm_main.h"
#include "musicstory/ms_download_events.h"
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

void Frm_Main::ConnectDownloader() {
    clDownLoader = new Net::Downloader(this);
    connect(clDownLoader, &Net::Downloader::OnStatusChanged, this,
            &Frm_Main::clDownLoader_OnStatusChanged);
    connect(clDownLoader, &Net::Downloader::OnDataItemProceed, this,
            &Frm_Main::clDownLoader_OnDataItemProceed);
    connect(clDownLoader, &Net::Downloader::OnError, this, &Frm_Main::clDownLoader_OnError);
    DownloaderBusy = [this] { return clDownLoader != nullptr && clDownLoader->Busy(); };
}

void Frm_Main::clDownLoader_OnStatusChanged(int32_t status) {
    Lib_Public::TrapStep(kStatusLabel, [&] {
        const QString text =
            Lib_MusicStory::DownloadStatusMessage(status, clDownLoader->ErrorText());
        if (!text.isEmpty()) Warn(text);
    });
}

void Frm_Main::clDownLoader_OnDataItemProceed() {
    Lib_Public::TrapStep(kProceedLabel,
                         [this] { DownloadUpdateStatus(clDownLoader->CurrentItem()); });
}

void Frm_Main::clDownLoader_OnError(const QString& text, int32_t code) {
    Lib_Public::TrapStep(kErrorLabel, [&] {
        const QString timeOut = Lib_MusicStory::DownloadTimeOutMessage(code, clDownLoader->TimeOut);
        if (!timeOut.isEmpty()) {
            Warn(timeOut);
            return;
        }
        Lib_Public::TraceLog(-1, -1, -1, Lib_MusicStory::DownloadErrorLogLine(code, text), true);
    });
}

void Frm_Main::DownloadUpdateStatus(const Net::DownloadItem& item) {
    Lib_Public::TrapStep(kUpdateLabel, [&] {
        if (ProgressBarMS != nullptr) Lib_MusicStory::ShowDownloadProgress(*ProgressBarMS, item);
    });
}
