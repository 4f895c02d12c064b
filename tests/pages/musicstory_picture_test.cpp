// The Music Story pictures on the real main window against a picture host on 127.0.0.1: the file
// name in the work folder, the fetch and its log line, the picture in its cell and its data-folder
// copy; when the cache is used instead; a body that is not a picture, removed; a silent host; an
// endless and a trickling one; a second call during a fetch; ids and a work folder that must not
// become a path; and the album's twin.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest/QTest>
#include <string>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "platform/net/downloader.h"
#include "platform/paths/path_mapper.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "state/musicstory_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/local_http_server.h"
#include "support/loop_gap_watch.h"
#include "support/ms_page_controls.h"

namespace {

// The longest wait for a request to reach the host. The wait ends as soon as the request is seen,
// so the value costs time only when the test fails.
constexpr int kBoundMs = 10000;
// The two numbers are the artist id and the picture id that SetUp selects. The URL has no part in
// the name, so the tests with other paths expect this same file.
const QString kArtistFile = QStringLiteral("MS_06_Img_123_456.jpg");

// A small picture, saved as PNG: the cache names every picture ".jpg" whatever it holds.
std::string PictureBytes(int width, int height) {
    // The size tells the source of a picture apart: the host serves 40 x 20, while the file placed
    // in the cache beforehand is 10 x 10.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Runs the real window against a local host whose handlers work on the server's own threads. hits_
// is therefore shared between threads and is read and written only under host_.Mutex().
class MusicStoryPicture : public ::testing::Test {
protected:
    void SetUp() override {
        host_.Routes().Get("/pic.jpg", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(host_.Mutex());
            ++hits_;
            r.set_content(PictureBytes(40, 20), "image/jpeg");
        });
        // The request is counted before the answer is held, so a test can see that it has arrived
        // while the fetch is still waiting. Release() lets the answer go.
        host_.Routes().Get("/held.jpg", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(host_.Mutex());
            ++hits_;
            host_.Hold(lock);
            r.set_content(PictureBytes(40, 20), "image/jpeg");
        });
        // The transfer itself succeeds; only loading the file as a picture can fail.
        host_.Routes().Get("/text.jpg", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(host_.Mutex());
            ++hits_;
            r.set_content("<html>no picture here</html>", "text/html");
        });
        // A hostile host: a body without end, and one of a few bytes a second.
        host_.Routes().Get("/endless.jpg", [this](const httplib::Request&, httplib::Response& r) {
            host_.Send(r, LocalHttpServer::Flow::Endless, PictureBytes(40, 20), "image/jpeg");
        });
        host_.Routes().Get("/trickle.jpg", [this](const httplib::Request&, httplib::Response& r) {
            host_.Send(r, LocalHttpServer::Flow::Trickle, PictureBytes(400, 400), "image/jpeg");
        });
        // The routes are in place before the host starts, so no request can meet a missing one.
        host_.Start();
        window_ = demo_.Start();
        ASSERT_TRUE(demo_.loaded);
        // The tab's first display makes the data folder the copies go to.
        window_->SftTabsMain->setCurrentIndex(
            window_->TabIndexOfKey(QStringLiteral("Music Story")));
        ASSERT_FALSE(Program.MsDataFolder.isEmpty());
        ASSERT_FALSE(Lib_MusicStory::MusicStoryWorkFolder().isEmpty());
        ASSERT_TRUE(QDir().mkpath(Native(Lib_MusicStory::MusicStoryWorkFolder())));
        // These flags are global and outlive a test, so each test starts with them cleared.
        MusicStoryBusyFlags = MusicStoryBusyFlagsRecord{};
        // Artist 123 here and picture 456 from SelectPicture() make up kArtistFile. Row 2 of two
        // rows is selected, which leaves row 1 to show whether a picture lands in the wrong row.
        MsAnswers().MsSearchAnswer.SelId = QStringLiteral("123");
        SetRows(*PageOf(window_).fpSpreadMSDetail[5], 2);
        SelectPicture(MsAnswers().MsPicturesAnswer, "/pic.jpg", 2);
    }
    // Undoes what could reach the next test. A held handler is let go even if the test ended
    // early, and the time-out and the menu check mark go back to their defaults.
    void TearDown() override {
        host_.Release();
        pictureTimeOut_.Set(Net::Downloader::kDefaultTimeOutMs);
        FrmMenu::Instance().Mnu01GenererRequetes->setChecked(false);
    }

    static QString Native(const QString& path) { return Paths::ToNative(path); }
    // Gives the path in the program's own form, which is what the log and the message boxes show.
    // File checks need Native() around it, whereas CopyPath() is already native. The name is
    // appended without a separator, so the folder must end with one.
    static QString WorkPath(const QString& name) {
        return Lib_MusicStory::MusicStoryWorkFolder() + name;
    }
    static QString CopyPath(const QString& name) { return Native(Program.MsDataFolder + name); }
    // The port is known only once the host is running, so this is for use after Start().
    QString Url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(host_.Port()).arg(QLatin1String(path));
    }
    int Hits() {
        std::lock_guard lock(host_.Mutex());
        return hits_;
    }
    // Going through zero rows drops the pictures and heights of the old ones; setting the same
    // count again would keep them.
    static void SetRows(Grid::SpreadGrid& grid, int rows) {
        grid.SetSheet(1);
        grid.SetRowCount(0);
        grid.SetRowCount(rows);
    }
    // The picture of grid row `row`, as the drivers and clicks select it.
    void SelectPicture(MusicStoryAnswer& answer, const char* path, int row) {
        // The answer passed in decides whether the artist's or the album's picture is selected.
        // SelName carries the URL, and SelIndex counts from 0: grid row 2 gives index 1.
        answer.SelId = QStringLiteral("456");
        answer.SelName = Url(path);
        answer.SelIndex = int16_t(row - 1);
    }
    static void WriteFile(const QString& nativePath, const std::string& bytes) {
        QFile file(nativePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    // Counts over the whole log of the run, so a test that makes several calls must compare the
    // counts before and after.
    qsizetype LogCount(const QString& text) const { return CountWith(demo_.DailyLogLines(), text); }
    bool PleaseWaitShown() const {
        // The message window may not have been created yet, so the null check comes first.
        return FrmMsg::Loaded() != nullptr && FrmMsg::Loaded()->isVisible();
    }
    // The grid of the "Photos" tab, which has the same index 5 among the detail tabs.
    Grid::SpreadGrid& Artist() const { return *PageOf(window_).fpSpreadMSDetail[5]; }

    // Members are destroyed in reverse order, so the demo site goes before the host it may still
    // be talking to.
    LocalHttpServer host_;
    int hits_ = 0;
    DemoSite demo_;
    Frm_Main* window_ = nullptr;
    PictureTimeOutScope pictureTimeOut_;
};

// A click in the picture column of the pictures tab's row 2.
TEST_F(MusicStoryPicture, AFetchedPictureFillsItsCellAndIsCopiedToTheDataFolder) {
    {
        // With its signals blocked, the tab change runs no handler, so the one request counted
        // below can only come from the click.
        const QSignalBlocker quiet(PageOf(window_).SftTabsMSDetail);
        PageOf(window_).SftTabsMSDetail->setCurrentIndex(5);
    }
    // Drops the selection made in SetUp, so the click has to take the picture id from column 1 and
    // the URL from column 3 of the row.
    MsAnswers().MsPicturesAnswer = MusicStoryAnswer{};
    Artist().SetCellText(1, 2, QStringLiteral("456"));
    Artist().SetCellText(3, 2, Url("/pic.jpg"));
    // The arguments are the grid index, the column and the row: picture column 9 of row 2.
    window_->MusicStory()->fpSpreadMSDetail_Click(5, 9, 2);

    EXPECT_EQ(Hits(), 1);
    EXPECT_TRUE(QFile::exists(Native(WorkPath(kArtistFile))));
    EXPECT_EQ(LogCount(QStringLiteral("InetDownload: OpenURL: ") + Url("/pic.jpg")), 1);
    EXPECT_EQ(Artist().Picture(9, 2).size(), QSize(40, 20));
    EXPECT_TRUE(Artist().PictureKeepsRatio(9, 2));
    EXPECT_EQ(Artist().RowHeight(2), 100);
    EXPECT_TRUE(Artist().Picture(9, 1).isNull());
    EXPECT_TRUE(QFile::exists(CopyPath(kArtistFile)));
    EXPECT_TRUE(demo_.boxes.empty()) << demo_.BoxTexts().join(u'\n').toStdString();
    EXPECT_FALSE(PleaseWaitShown());
    EXPECT_FALSE(MusicStoryBusyFlags.ArtistPictureBusy);
}

// A fetch needs permission, and then either no cached file or the menu's request to fetch again.
// The remaining combination, allowed and not cached, is covered by the click test above.
TEST_F(MusicStoryPicture, ThePictureIsFetchedOnlyWhenAllowedAndMissingOrAskedAgain) {
    struct Case {
        const char* name;
        bool allow;
        bool cached;
        bool regenerate;
        bool fetched;
    };
    const Case cases[] = {
        {"not allowed, not cached", false, false, false, false},
        {"not allowed, cached, asked again", false, true, true, false},
        {"allowed, cached", true, true, false, false},
        {"allowed, cached, asked again", true, true, true, true},
    };
    const std::string cachedPicture = PictureBytes(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file, the copy and the cell picture of the case before;
        // otherwise a leftover file would turn a "not cached" case into a cached one.
        QFile::remove(Native(WorkPath(kArtistFile)));
        QFile::remove(CopyPath(kArtistFile));
        SetRows(Artist(), 2);
        if (c.cached) WriteFile(Native(WorkPath(kArtistFile)), cachedPicture);
        FrmMenu::Instance().Mnu01GenererRequetes->setChecked(c.regenerate);
        const int hitsBefore = Hits();
        // The log keeps the lines of earlier cases, so only the difference counts.
        const qsizetype opensBefore = LogCount(QStringLiteral("InetDownload: OpenURL: "));

        // Starts as true, so that finding false afterwards proves that the call has set it.
        bool err = true;
        Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, c.allow);

        EXPECT_FALSE(err);
        EXPECT_EQ(Hits() - hitsBefore, c.fetched ? 1 : 0);
        EXPECT_EQ(LogCount(QStringLiteral("InetDownload: OpenURL: ")) - opensBefore,
                  c.fetched ? 1 : 0);
        const QSize shown = Artist().Picture(9, 2).size();
        // With no file and no permission the cell stays empty, and this is neither an error nor
        // worth a box. Otherwise the size tells the source: 10 x 10 from the cache, or 40 x 20
        // when the fetch replaced it.
        if (!c.cached)
            EXPECT_TRUE(Artist().Picture(9, 2).isNull());
        else
            EXPECT_EQ(shown, c.fetched ? QSize(40, 20) : QSize(10, 10));
        // The copy is made from a cached picture as well as from a fetched one. Only the first
        // case, which has nothing to show, leaves none.
        EXPECT_EQ(QFile::exists(CopyPath(kArtistFile)), c.cached);
        EXPECT_TRUE(demo_.boxes.empty()) << demo_.BoxTexts().join(u'\n').toStdString();
    }
}

TEST_F(MusicStoryPicture, ABodyThatIsNoPictureIsToldAndRemovedAndTheRowStillSized) {
    SelectPicture(MsAnswers().MsPicturesAnswer, "/text.jpg", 2);
    bool err = true;
    Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);

    const QString path = WorkPath(kArtistFile);
    EXPECT_EQ(LogCount(QStringLiteral("Err: Unable to load picture file: ") + path), 1);
    // The next lines read box 0, so the count must be fatal when it is wrong.
    ASSERT_EQ(demo_.boxes.size(), 1u) << demo_.BoxTexts().join(u'\n').toStdString();
    EXPECT_EQ(
        demo_.boxes[0].text,
        QStringLiteral("Impossible d'afficher l'image correspondant au fichier:\r\n\r\n") + path);
    EXPECT_EQ(demo_.boxes[0].icon, MsgBox::Icon::Exclamation);
    EXPECT_TRUE(Artist().Picture(9, 2).isNull());
    EXPECT_EQ(Artist().RowHeight(2), 100);
    // Kept, it would be shown as broken again and never fetched anew.
    EXPECT_FALSE(QFile::exists(Native(path)));
    EXPECT_FALSE(QFile::exists(CopyPath(kArtistFile)));
    EXPECT_FALSE(MusicStoryBusyFlags.ArtistPictureBusy);
}

TEST_F(MusicStoryPicture, ASilentHostEndsWithTheTimeOutAndLeavesNoFile) {
    // 1000 ms is what the box reports as "1 s.". The answer stays held until TearDown, so only the
    // time-out can end this call.
    PictureTimeOutScope pictureTimeOut(1000);
    SelectPicture(MsAnswers().MsPicturesAnswer, "/held.jpg", 2);
    bool err = true;
    Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);

    EXPECT_EQ(demo_.BoxTexts().filter("Download incomplet: Délai d'attente dépassé: 1 s.").size(),
              1);
    EXPECT_FALSE(QFile::exists(Native(WorkPath(kArtistFile))));
    // The ".part" file beside the target must be gone too, not just the finished name.
    EXPECT_FALSE(QFile::exists(Native(WorkPath(kArtistFile)) + QStringLiteral(".part")));
    EXPECT_FALSE(QFile::exists(CopyPath(kArtistFile)));
    EXPECT_TRUE(Artist().Picture(9, 2).isNull());
    EXPECT_FALSE(PleaseWaitShown());
    EXPECT_FALSE(MusicStoryBusyFlags.ArtistPictureBusy);
}

TEST_F(MusicStoryPicture, AHostileHostEndsWithinTheBoundWithOneBoxAndLeavesNoFile) {
    // The low-speed window is the time-out and a moment.
    pictureTimeOut_.Set(1000);
    // The second round shows that a broken-off transfer leaves the downloader fit for another one,
    // in either order of the two hosts.
    for (int round = 0; round < 2; ++round) {
        for (const bool endless : {true, false}) {
            const char* path = endless ? "/endless.jpg" : "/trickle.jpg";
            SCOPED_TRACE(path);
            // Each pass expects exactly one box, so those of the pass before are cleared.
            demo_.boxes.clear();
            SelectPicture(MsAnswers().MsPicturesAnswer, path, 2);
            bool err = true;
            const TimedRun run = RunTimed([&] {
                Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);
            });

            // The trickle ends on the client's timers, which a busy machine delays by no more
            // than a few hundred milliseconds. The endless body ends at the size bound: the work
            // of taking 16 MiB in, which a busy machine stretches in time but not in CPU time (a
            // couple of seconds here, every thread of the process together). The window thread's
            // own work between two ticks of its loop is what holds the window.
            EXPECT_LT(endless ? run.processCpuMs : run.elapsedMs, 6000);
            EXPECT_TRUE(KeptTurning(run, 1500));
            EXPECT_TRUE(TurnedWhileWaiting(run));
            ASSERT_EQ(demo_.boxes.size(), 1u) << demo_.BoxTexts().join(u'\n').toStdString();
            EXPECT_TRUE(demo_.boxes[0].text.startsWith(QStringLiteral("Download incomplet: ")));
            EXPECT_FALSE(QFile::exists(Native(WorkPath(kArtistFile))));
            EXPECT_FALSE(QFile::exists(Native(WorkPath(kArtistFile)) + QStringLiteral(".part")));
            EXPECT_FALSE(QFile::exists(CopyPath(kArtistFile)));
            EXPECT_FALSE(window_->MusicStory()->DownloaderBusy());
        }
    }
}

TEST_F(MusicStoryPicture, ASecondCallDuringAFetchReturnsAtOnce) {
    SelectPicture(MsAnswers().MsPicturesAnswer, "/held.jpg", 2);
    bool secondReturned = false;
    // Runs inside the first call, which is still waiting in its event loop. It must release the
    // host at the end, or the first call would not get its picture.
    auto second = [&] {
        // The first call waits on the held answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Hits() == 1; }, kBoundMs));
        EXPECT_TRUE(PleaseWaitShown());
        bool err = true;
        Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);
        secondReturned = true;
        // Still busy with the first transfer: the second call neither stopped nor replaced it.
        EXPECT_TRUE(window_->MusicStory()->PictureDownloader()->Busy());
        EXPECT_TRUE(Artist().Picture(9, 2).isNull());
        host_.Release();
    };
    // Once the transfer is under way, from inside the first call's wait.
    QMetaObject::Connection started;
    // The connection is kept in a variable declared beforehand so that the handler can disconnect
    // it and schedule the second call only once. The zero timer runs that call from the event loop
    // instead of from within the downloader's signal.
    started = QObject::connect(window_->MusicStory()->PictureDownloader(),
                               &Net::Downloader::OnStatusChanged, window_, [&](int32_t status) {
                                   if (status != Net::DownloadStatus::InProcess) return;
                                   QObject::disconnect(started);
                                   QTimer::singleShot(0, window_, second);
                               });
    bool err = true;
    Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);

    // Without this, the checks below would also pass if the second call had never run.
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(LogCount(QStringLiteral("InetDownload: OpenURL: ")), 1);
    EXPECT_EQ(Artist().Picture(9, 2).size(), QSize(40, 20));
    EXPECT_FALSE(MusicStoryBusyFlags.ArtistPictureBusy);
}

TEST_F(MusicStoryPicture, IdsAndAWorkFolderThatCannotMakeASafePathShowNothing) {
    struct Case {
        const char* artist;
        const char* picture;
        const char* folder;  // nullptr: the site's
        const char* logged;
    };
    // The first id would climb out of the folder, the second holds a space and a separator, and
    // the third is empty. In the last case the ids are good but the work folder is empty.
    const Case cases[] = {
        {"..\\..\\x", "456", nullptr, "Id refused"},
        {"123", "4 5/6", nullptr, "Id refused"},
        {"123", "", nullptr, "Id refused"},
        {"123", "456", "", "No Music Story work folder"},
    };
    const QString siteFolder = FrmSetup::Instance()->TexteDossier(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.artist) + " " + c.picture);
        MsAnswers().MsSearchAnswer.SelId = QString::fromUtf8(c.artist);
        MsAnswers().MsPicturesAnswer.SelId = QString::fromUtf8(c.picture);
        // Set for every case, so no case inherits the folder of the one before.
        FrmSetup::Instance()->SetTexteDossier(1,
                                              c.folder ? QString::fromUtf8(c.folder) : siteFolder);
        const int hitsBefore = Hits();

        bool err = true;
        Lib_MusicStory::Afficher_Artiste_06_Image(*window_->MusicStory(), err, true);

        // A refusal is logged but is not passed to the caller as an error.
        EXPECT_FALSE(err);
        EXPECT_EQ(Hits(), hitsBefore);
        // The same report within a few seconds is logged once.
        EXPECT_GE(LogCount(QString::fromUtf8(c.logged)), 1);
        EXPECT_TRUE(Artist().Picture(9, 2).isNull());
        EXPECT_FALSE(MusicStoryBusyFlags.ArtistPictureBusy);
    }
    // Put back before the last checks, because MusicStoryWorkFolder() depends on this setting.
    FrmSetup::Instance()->SetTexteDossier(1, siteFolder);
    // With an empty folder the path would be the bare file name, which lands in the current
    // directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(kArtistFile)));
    EXPECT_TRUE(QDir(Native(Lib_MusicStory::MusicStoryWorkFolder()))
                    .entryList({QStringLiteral("MS_06_Img_*")}, QDir::Files)
                    .isEmpty());
}

TEST_F(MusicStoryPicture, TheAlbumPictureIsNamedAfterItsAlbumAndShownInTheAlbumGrid) {
    // The name holds the album id 789 and the picture id 456, not the artist id 123, which is
    // still selected from SetUp.
    const QString file = QStringLiteral("MS_02_Alb_789_Img_456.jpg");
    MsAnswers().MsAlbumsAnswer.SelId = QStringLiteral("789");
    SelectPicture(MsAnswers().MsAlbumPicturesAnswer, "/pic.jpg", 1);
    Grid::SpreadGrid& album = *PageOf(window_).fpSpreadMSDetailAlbum[0];
    SetRows(album, 1);

    bool err = true;
    Lib_MusicStory::Afficher_Artiste_02_Album_00_Image(*window_->MusicStory(), err, true);

    EXPECT_FALSE(err);
    EXPECT_TRUE(QFile::exists(Native(WorkPath(file))));
    EXPECT_EQ(album.Picture(9, 1).size(), QSize(40, 20));
    EXPECT_EQ(album.RowHeight(1), 100);
    // The artist grid has a row 1 as well; it must stay empty, which shows that the album picture
    // goes to its own grid.
    EXPECT_TRUE(Artist().Picture(9, 1).isNull());
    EXPECT_TRUE(QFile::exists(CopyPath(file)));
    EXPECT_FALSE(MusicStoryBusyFlags.AlbumPictureBusy);
}

}  // namespace
