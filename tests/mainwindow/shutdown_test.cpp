// The end of the program: the quit from the menu asks, writes its log lines once, closes the
// database files, saves the placement and unloads the options dialog, which flushes the log and
// ends the process; the close box answered No changes nothing; "/Auto:Bya" quits without a
// question; a restart starts the launcher and ends only after the shutdown sequence; a quit
// during a GIE post abandons the post; a stop signal, a session end or a restart asked during a
// picture download is carried out, shutdown and all, once the download has ended; a close asked
// once the sequence has run still ends the process.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>

#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "pages/musicstory_page.h"
#include "platform/net/downloader.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/demo_site.h"
#include "support/gie_server.h"
#include "support/local_http_server.h"
#include "support/silent_download.h"
#include "support/stand_in.h"
#include "system/ini.h"
#include "system/ticks.h"
#include "transfer/podcast_gie_page.h"

namespace {

const QString kPositions =
    QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder_Positions.Ini");
const QString kQuestion = QStringLiteral("Voulez-vous quitter le programme ?");

// The index of the first line holding the text, -1 when none.
qsizetype IndexOf(const QStringList& lines, const QString& text) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text)) return i;
    }
    return -1;
}

TEST(Shutdown, QuitFromTheMenuRunsTheSequenceOnce) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(40, 60, 700, 500);

    window->MnuQuitter->trigger();

    EXPECT_EQ(demo.BoxTexts().filter(kQuestion).size(), 1);
    EXPECT_TRUE(Program.QuitConfirmed);
    EXPECT_TRUE(Program.ProgramClosing);
    EXPECT_FALSE(Program.FrmMainLoaded);
    EXPECT_FALSE(Settings.FrmSetupLoaded);
    EXPECT_EQ(FrmSetup::Instance(), nullptr);
    EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
    EXPECT_FALSE(window->BaseFilesOpen(0));
    EXPECT_FALSE(DemoSite::AnyBaseFileOpen());

    const QStringList log = demo.DailyLogLines();
    const QStringList inOrder{
        QStringLiteral("Application closed by human action (Menu action)"),
        QStringLiteral("Form closed by code action"),
        QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
        QStringLiteral("Pervasive Files: Closed"),
        QStringLiteral("---------- FrmSetup: Form_Unload: End"),
    };
    qsizetype previous = -1;
    for (const QString& text : inOrder) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CountWith(log, text), 1);
        const qsizetype at = IndexOf(log, text);
        EXPECT_GT(at, previous);
        previous = at;
    }

    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_WindowState"), "0");
    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_Width"), "10500");
    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_Height"), "7500");
    EXPECT_FALSE(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_Left").isEmpty());
}

TEST(Shutdown, ChangedSettingsAreSavedWhenTheUserSaysSo) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    FrmSetup::Instance()->SetTexteNbJoursHistorique(QStringLiteral("12"));

    window->MnuQuitter->trigger();

    EXPECT_EQ(demo.BoxTexts().filter("Voulez-vous enregistrer les options ?").size(), 1);
    const QString settings =
        demo.base.site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini"));
    EXPECT_TRUE(QString::fromLatin1(ReadBytes(settings)).contains(QStringLiteral("=12\r\n")));
}

TEST(Shutdown, AMaximisedWindowKeepsItsNormalPlacement) {
    DemoSite demo;
    WriteBytes(demo.base.site.Native(kPositions),
               "[FrmPos]\r\nFrm_Main_Left=300\r\nFrm_Main_Width=9000\r\n");
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    EXPECT_TRUE(window->isMaximized());

    window->Quitter(true);

    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_WindowState"), "2");
    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_Left"), "300");
    EXPECT_EQ(Lib_Systeme::LectureIni(kPositions, "FrmPos", "Frm_Main_Width"), "9000");
}

TEST(Shutdown, TheCloseBoxAnsweredNoLeavesEverythingAsItWas) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    demo.answer = MsgBox::Answer::No;

    EXPECT_FALSE(window->close());

    EXPECT_EQ(demo.BoxTexts().filter(kQuestion).size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Program.QuitConfirmed);
    EXPECT_FALSE(Program.ProgramClosing);
    EXPECT_TRUE(Settings.FrmSetupLoaded);
    EXPECT_TRUE(window->BaseFilesOpen(0));
    EXPECT_EQ(CountWith(demo.DailyLogLines(), "Application closed"), 0);
    EXPECT_EQ(EmptyBaseSite::EndedWith(), -1);
}

TEST(Shutdown, TheCloseBoxAnsweredYesClosesOnce) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);

    EXPECT_TRUE(window->close());

    EXPECT_FALSE(window->isVisible());
    const QStringList log = demo.DailyLogLines();
    EXPECT_EQ(CountWith(log, "Application closed by human action (Menu action)"), 1);
    EXPECT_EQ(CountWith(log, "---------- Frm_Main: Form_Unload: Start"), 1);
    EXPECT_FALSE(DemoSite::AnyBaseFileOpen());
}

TEST(Shutdown, AutoByaQuitsWithoutAQuestion) {
    DemoSite demo(QStringLiteral("/auto:bya"));
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);

    window->MnuQuitter->trigger();

    EXPECT_TRUE(demo.BoxTexts().filter(kQuestion).isEmpty());
    EXPECT_EQ(CountWith(demo.DailyLogLines(), "Application closed by application (Forced=True)"),
              1);
    EXPECT_FALSE(Program.FrmMainLoaded);
}

TEST(Shutdown, ABusyDownloaderRefusesTheClose) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    SilentDownload download;
    ASSERT_TRUE(download.Start(*window->MusicStory()->PictureDownloader()));

    window->MnuQuitter->trigger();

    EXPECT_EQ(demo.BoxTexts().filter("Download en cours, veuillez patienter").size(), 1);
    EXPECT_TRUE(Program.QuitConfirmed);
    EXPECT_TRUE(Program.FrmMainLoaded);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->BaseFilesOpen(0));
    EXPECT_TRUE(download.End());
}

TEST(Shutdown, AQuitDuringAGiePostAbandonsItAndTheProgramEndsWithinSeconds) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    const QString sound = QStringLiteral("C:\\Podcast\\GIE\\flash.mp3");
    WriteBytes(demo.base.site.Native(sound), QByteArray(1024 * 1024, 'x'));
    // A server that stops reading: only the close can end the post.
    GieServer server(200, "OK", false, {0, true});
    FrmSetup::Instance()->Podcast().SetTextePodcastGIE(0, QStringLiteral("R42"));
    FrmSetup::Instance()->Podcast().SetTextePodcastGIE(1, server.Url());
    QTimer::singleShot(300, window, [window] { window->Quitter(true); });
    QElapsedTimer elapsed;
    elapsed.start();
    {
        // Inside a command, as the publisher posts: the close waits for the post to return.
        const Lib_Systeme::WaitDepthScope command;
        QString label;
        EXPECT_FALSE(window->PodcastGIE->PodcastGIESend(0, sound, 1, label));
    }
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, 5000));
    EXPECT_EQ(CountWith(demo.DailyLogLines(),
                        "Err: GIE: Podcast: Post stopped, the program is closing: " + server.Url()),
              1);
}

TEST(Shutdown, ACloseAskedOnceTheSequenceHasRunEndsTheProcess) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->Quitter(true);
    ASSERT_EQ(EmptyBaseSite::EndedWith(), 0);
    // The end was taken over here: the program runs on, its window unloaded, as it would if its
    // end had been lost. A stop from the system, or the menu's quit, still ends it.
    const std::vector<std::function<void()>> closes{
        [window] { EXPECT_TRUE(window->CloseForReason(3)); },
        [window] { window->MnuQuitter->trigger(); },
    };
    for (const std::function<void()>& close : closes) {
        EmptyBaseSite::EndedWith() = -1;
        close();
        EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
    }
    EXPECT_EQ(CountWith(demo.DailyLogLines(), "---------- Frm_Main: Form_Unload: Start"), 1);
}

// What each end of the process found when it was asked for.
struct EndSeen {
    int calls = 0;
    bool shutdownDoneEachTime = true;
};

TEST(Shutdown, ARestartStartsTheLauncherAndEndsAfterTheShutdown) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    const QString folder = demo.base.site.Native(Program.RootFolder);
    const QString marker = folder + "launcher_started";
    ASSERT_TRUE(
        WriteStandIn(folder + "KX7_Zunder_Launcher", "#!/bin/sh\ntouch launcher_started\n"));

    EndSeen endSeen;
    const QObject recording;  // the recording ends with the test
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked, &recording,
                     [&endSeen](int /*code*/) {
                         ++endSeen.calls;
                         const bool done = Program.ProgramClosing && !Settings.FrmSetupLoaded &&
                                           !DemoSite::AnyBaseFileOpen();
                         endSeen.shutdownDoneEachTime = endSeen.shutdownDoneEachTime && done;
                     });
    // A lower layer asks; the main window restarts.
    emit ProgramNews::Instance().RestartAsked(0, QStringLiteral("Lib_Test:Caller"));

    EXPECT_GE(endSeen.calls, 1);
    EXPECT_TRUE(endSeen.shutdownDoneEachTime);
    EXPECT_FALSE(window->BaseFilesOpen(0));
    EXPECT_EQ(CountWith(demo.DailyLogLines(), "Application closed by application (Forced=True)"),
              1);
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return QFile::exists(marker); }, 10000));
}

// A picture host that holds its answer until the test lets it go (or its gate's bound has
// passed), so that the end is asked for while the download is surely under way.
class HeldPictureHost {
public:
    HeldPictureHost() {
        http_.Routes().Get("/pic.jpg",
                           [this](const httplib::Request&, httplib::Response& response) {
                               std::unique_lock lock(http_.Mutex());
                               http_.Hold(lock);
                               response.set_content(std::string(3000, 'p'), "image/jpeg");
                           });
        http_.Routes().set_keep_alive_max_count(1);
        http_.Start();
    }
    void Answer() { http_.Release(); }
    // Starts downloader on the host; the picture lands in the returned native path.
    QString Start(Net::Downloader& downloader) {
        downloader.URL = QStringLiteral("http://127.0.0.1:%1/pic.jpg").arg(http_.Port());
        downloader.LocalFolder = dir_.path() + u'/';
        downloader.LocalFile = QStringLiteral("MS_06_Img_1_2.jpg");
        return downloader.Start() ? dir_.path() + QStringLiteral("/MS_06_Img_1_2.jpg") : QString();
    }

private:
    QTemporaryDir dir_;
    LocalHttpServer http_;
};

TEST(Shutdown, AStopOrRestartAskedDuringAPictureDownloadRunsTheShutdownOnceItHasEnded) {
    enum class Way { StopSignal, SessionEnd, Restart };
    struct Case {
        const char* name;
        Way way;
        QStringList closeLines;
    };
    const QString postponed = QStringLiteral("postponed until the picture download ends");
    const std::vector<Case> cases{
        {"stop signal", Way::StopSignal, {QStringLiteral("Form closed by the Taskmanager")}},
        {"session end",
         Way::SessionEnd,
         {QStringLiteral("Form closed because Windows is shutting down")}},
        {"restart",
         Way::Restart,
         {QStringLiteral("Application closed by application (Forced=True)"),
          QStringLiteral("Form closed by code action")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSite demo;
        Frm_Main* window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        const QString folder = demo.base.site.Native(Program.RootFolder);
        const QString marker = folder + "launcher_started";
        ASSERT_TRUE(
            WriteStandIn(folder + "KX7_Zunder_Launcher", "#!/bin/sh\ntouch launcher_started\n"));
        HeldPictureHost host;
        const QString picture = host.Start(*window->MusicStory()->PictureDownloader());
        ASSERT_FALSE(picture.isEmpty());

        // Each end of the process asked: its code, and whether the download and the shutdown
        // were over by then.
        std::vector<int> codes;
        bool afterDownloadAndShutdown = true;
        const QObject recording;  // the recording ends with the round, however it ends
        QObject::connect(
            &ProgramNews::Instance(), &ProgramNews::ProcessEndAsked, &recording, [&](int code) {
                codes.push_back(code);
                afterDownloadAndShutdown = afterDownloadAndShutdown && QFile::exists(picture) &&
                                           !Settings.FrmSetupLoaded && !DemoSite::AnyBaseFileOpen();
            });
        switch (c.way) {
            case Way::StopSignal: std::raise(SIGTERM); break;
            case Way::SessionEnd:
                EXPECT_TRUE(window->CloseForReason(2)) << "the session end is not refused";
                break;
            case Way::Restart:
                emit ProgramNews::Instance().RestartAsked(0, QStringLiteral("Lib_Test:Caller"));
                break;
        }
        // The stop signal comes through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CountWith(demo.DailyLogLines(), postponed) == 1; },
                                    10000));
        ASSERT_TRUE(window->MusicStory()->DownloaderBusy());
        EXPECT_TRUE(Program.FrmMainLoaded);
        EXPECT_TRUE(window->BaseFilesOpen(0));
        EXPECT_TRUE(codes.empty());
        EXPECT_FALSE(QFile::exists(marker)) << "no second copy while this one runs";
        EXPECT_TRUE(demo.BoxTexts().filter("Download en cours").isEmpty());

        host.Answer();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !Program.FrmMainLoaded && !codes.empty(); }, 10000));
        EXPECT_EQ(codes.front(), 0);
        EXPECT_TRUE(afterDownloadAndShutdown);
        EXPECT_FALSE(window->isVisible());
        const QStringList log = demo.DailyLogLines();
        qsizetype previous = -1;
        for (const QString& text :
             QStringList{postponed} + c.closeLines +
                 QStringList{QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
                             QStringLiteral("Pervasive Files: Closed"),
                             QStringLiteral("---------- FrmSetup: Form_Unload: End")}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(CountWith(log, text), 1);
            const qsizetype at = IndexOf(log, text);
            EXPECT_GT(at, previous);
            previous = at;
        }
        if (c.way == Way::Restart) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
        }
    }
}

}  // namespace
