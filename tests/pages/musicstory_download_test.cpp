// The main window's picture downloader against a picture host on 127.0.0.1: the window will not
// close while it runs, a silent transfer is told as a time-out in seconds in one box, an error
// answer becomes an incident line and a bad ending, and the Music Story bar follows a transfer to
// its end; each of the downloader's and of the page panes' handlers writes its entry trace.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "pages/musicstory_page.h"
#include "platform/net/downloader.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/demo_site.h"
#include "support/local_http_server.h"
#include "support/ms_page_controls.h"

namespace {

// Upper limit for Ended(), in milliseconds. It is ten times the one-second time-out that a test
// below sets, so a transfer that ends by itself is seen well before the wait gives up.
constexpr int kWaitMs = 10000;

// Members are destroyed in reverse order, so demo_, which hands out window_, goes before the
// temporary folder and the host that the downloader works with.
class MusicStoryDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler waits in Hold() under the host's mutex before it fills the answer, so a test
        // decides through Release() when the 3000 bytes may come.
        host_.Routes().Get("/held.jpg", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(host_.Mutex());
            host_.Hold(lock);
            r.set_content(std::string(3000, 'p'), "image/jpeg");
        });
        host_.Routes().Get("/missing.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such picture", "text/plain");
        });
        host_.Start();
        ASSERT_TRUE(dir_.isValid());
        window_ = demo_.Start();
        ASSERT_TRUE(demo_.loaded);
        ASSERT_NE(window_->MusicStory()->PictureDownloader(), nullptr);
        // QTemporaryDir::path() has no closing slash, so one is added here.
        window_->MusicStory()->PictureDownloader()->LocalFolder = dir_.path() + u'/';
        window_->MusicStory()->PictureDownloader()->LocalFile = QStringLiteral("MS_06_Img_1_2.jpg");
    }
    // The time-out test does not release the host itself; without this call its handler could
    // still be held while the fixture is torn down.
    void TearDown() override { host_.Release(); }

    void Fetch(const char* path) {
        window_->MusicStory()->PictureDownloader()->URL =
            QStringLiteral("http://127.0.0.1:%1%2").arg(host_.Port()).arg(QLatin1String(path));
        ASSERT_TRUE(window_->MusicStory()->PictureDownloader()->Start());
    }
    // qWaitFor runs the event loop between its checks, so the downloader's events are handled
    // meanwhile. The result is false if it is still busy after kWaitMs.
    bool Ended() {
        return QTest::qWaitFor(
            [this] { return !window_->MusicStory()->PictureDownloader()->Busy(); }, kWaitMs);
    }

    LocalHttpServer host_;
    QTemporaryDir dir_;
    DemoSite demo_;
    Frm_Main* window_ = nullptr;
};

TEST_F(MusicStoryDownload, TheWindowStaysOpenWhileAPictureComesAndTheBarEndsFull) {
    Fetch("/held.jpg");
    // The answer is still held back at this point, so the quit is sure to meet a running transfer.
    window_->MnuQuitter->trigger();
    EXPECT_EQ(demo_.BoxTexts().filter("Download en cours, veuillez patienter").size(), 1);
    EXPECT_TRUE(Program.FrmMainLoaded);

    host_.Release();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(window_->MusicStory()->PictureProgress()->maximum(), 3000);
    EXPECT_EQ(window_->MusicStory()->PictureProgress()->value(), 3000);
    EXPECT_TRUE(demo_.BoxTexts().filter("Download incomplet").isEmpty());
}

TEST_F(MusicStoryDownload, ASilentTransferIsToldAsATimeOutInSecondsInOneBox) {
    // Milliseconds: 1000 here is what the box below tells as "1 s.". The host stays held until
    // TearDown, so the time-out is what ends the transfer.
    window_->MusicStory()->PictureDownloader()->TimeOut = 1000;
    Fetch("/held.jpg");
    ASSERT_TRUE(Ended());
    const QStringList told = demo_.BoxTexts().filter("Download");
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_EQ(told.first(), QStringLiteral("Download incomplet: Délai d'attente dépassé: 1 s."));
    // A time-out is told in the box alone; the incident line belongs to error answers such as the
    // 404 below.
    EXPECT_TRUE(demo_.DailyLogLines().filter("Err: Download: ").isEmpty());
}

TEST_F(MusicStoryDownload, AnErrorAnswerIsAnIncidentLineAndABadEnding) {
    Fetch("/missing.jpg");
    ASSERT_TRUE(Ended());
    EXPECT_EQ(demo_.DailyLogLines().filter("Err: Download: 404: 404 Not Found").size(), 1);
    const QStringList boxes = demo_.BoxTexts();
    ASSERT_EQ(boxes.filter("Download incomplet: ").size(), 1);
    EXPECT_EQ(boxes.filter("Download incomplet: ").first(),
              QStringLiteral("Download incomplet: \r\n\r\n404 Not Found"));
}

TEST_F(MusicStoryDownload, EachHandlerOfTheDownloaderAndOfThePanesWritesItsEntryTrace) {
    Settings.TraceLogActive = true;
    // Released before the request, so the held path answers at once. This whole transfer and the
    // 404 after it together reach the status, data and error handlers.
    host_.Release();
    Fetch("/held.jpg");
    ASSERT_TRUE(Ended());
    Fetch("/missing.jpg");
    ASSERT_TRUE(Ended());
    const MsPageControls page(window_);
    // A page that is not there says nothing, but its handler runs.
    for (Lib_MusicStory::MsPagePane* pane :
         {page.WebBrowserMSBio, page.WebBrowserMSNws, page.WebBrowserMSInformations,
          page.WebBrowserMSAlbumPresse}) {
        // The literal does not fit a signed 32-bit integer, hence the cast, which gives a negative
        // status.
        emit pane->NavigateError(QStringLiteral("file:///x.html"), int32_t(0x800C0005));
    }
    Settings.TraceLogActive = false;
    const QStringList traces = demo_.DailyLogLines().filter(QStringLiteral("Debug:"));
    for (const char* handler :
         {"clDownLoader_OnStatusChanged", "clDownLoader_OnDataItemProceed", "clDownLoader_OnError",
          "DownloadUpdateStatus", "WebBrowserMSBio_NavigateError", "WebBrowserMSNws_NavigateError",
          "WebBrowserMSInformations_NavigateError", "WebBrowserMSAlbumPresse_NavigateError"}) {
        EXPECT_FALSE(traces.filter(QStringLiteral("Frm_Main:") + QLatin1String(handler)).isEmpty())
            << handler;
    }
}

}  // namespace
