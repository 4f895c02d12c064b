// Stand-by, tabs, keys and menus: "/Veille=True" sends the program to the tray once the window
// is shown (refused, the window staying, without a tray); the Podcast menu follows the Podcast
// tab; the Music Story tab makes its copy folder once; the modifier keys are recorded from any
// control of the window; "Options..." shows and hides the options dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>

#include "options/frm_setup.h"
#include "shell/systray.h"
#include "state/program_state.h"
#include "state/shell_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "system/processes.h"
#include "system/ticks.h"

namespace {

// Each round builds its own DemoSite, so the stand-by state, window and log of the round with a
// tray cannot satisfy the checks of the round without one.
TEST(Standby, AskedOnTheCommandLineItHappensOnceTheWindowIsShown) {
    for (bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "with a tray" : "without a tray");
        DemoSite demo(QStringLiteral("/veille=true"));
        // The unary plus turns each captureless lambda into a plain function pointer, giving both
        // branches one type. The scope is set before Start, so the answer about the tray is in
        // place before stand-by can be tried.
        TrayAvailabilityScope trayTest(tray ? +[] { return true; } : +[] { return false; });
        Frm_Main* window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        // When Start returns, the request is still pending on this timer. Stand-by happens only
        // when the event loop runs again, which the wait below provides.
        EXPECT_TRUE(window->TimerVeille.isActive());

        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return !window->TimerVeille.isActive(); }, 5000));
        EXPECT_FALSE(window->StandbyRequested);
        // With a tray, StandbyActive is true and the window hidden. Without one, StandbyActive is
        // false, the window stays visible and one refusal is logged. The request is cleared in
        // both cases.
        EXPECT_EQ(Shell.StandbyActive, tray);
        EXPECT_EQ(window->isVisible(), !tray);
        if (!tray) {
            EXPECT_EQ(CountWith(demo.DailyLogLines(), "stand-by refused"), 1);
        }
    }
}

TEST(Tabs, ThePodcastMenuFollowsThePodcastTab) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // The menu's action carries its visibility in the menu bar; the QMenu's own isVisible would
    // only tell whether the menu is popped open.
    QAction* podcastMenu = window->Mnu03->menuAction();
    EXPECT_FALSE(podcastMenu->isVisible());
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey("Podcast"));
    EXPECT_TRUE(podcastMenu->isVisible());
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey("Bya"));
    EXPECT_FALSE(podcastMenu->isVisible());
}

TEST(Tabs, TheMusicStoryTabMakesItsCopyFolderOnce) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    const QString folder = QStringLiteral("C:\\BTRieve\\Data\\MusicStory\\");

    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey("Music Story"));
    EXPECT_EQ(Program.MsDataFolder, folder);
    EXPECT_TRUE(QDir(demo.base.site.Native(folder)).exists());

    // With the folder deleted and the name cleared, a second visit shows which half is repeated:
    // the name is set again, but the folder is not made again.
    QDir(demo.base.site.Native(folder)).removeRecursively();
    Program.MsDataFolder.clear();
    // Another tab has to come first, because QTabWidget signals no change when the current index
    // is set again.
    window->SftTabsMain->setCurrentIndex(0);
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey("Music Story"));
    EXPECT_EQ(Program.MsDataFolder, folder);
    EXPECT_FALSE(QDir(demo.base.site.Native(folder)).exists());
}

TEST(Keys, TheModifiersHeldAreRecordedFromAnyControl) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);

    // A modifier's own press carries the modifiers held before it, here none, so Ctrl must be
    // recognised from the key itself.
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(window->ListeIncidents, &ctrlDown);
    EXPECT_TRUE(Program.CtrlKeyDown);
    // No Shift press was sent: Shift is learnt from the modifiers that come with an ordinary key.
    QKeyEvent shiftA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(window->ListeIncidents, &shiftA);
    EXPECT_TRUE(Program.ShiftKeyDown);
    EXPECT_FALSE(Program.AltKeyDown);
    // The release of Ctrl still lists Ctrl among its modifiers, yet Ctrl must be recorded as up.
    // Shift is cleared too, being absent from this event, although no release of Shift was sent.
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(window->ListeIncidents, &ctrlUp);
    EXPECT_FALSE(Program.CtrlKeyDown);
    EXPECT_FALSE(Program.ShiftKeyDown);
}

TEST(Menus, OptionsShowsThenHidesTheOptionsDialog) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // The dialog exists before it is first shown, so the menu entry only toggles its visibility
    // and the pointer can be used below.
    ASSERT_NE(FrmSetup::Instance(), nullptr);

    window->Mnu01Options->trigger();
    EXPECT_TRUE(FrmSetup::Instance()->isVisible());
    window->Mnu01Options->trigger();
    EXPECT_FALSE(FrmSetup::Instance()->isVisible());
}

TEST(Menus, TheLocalRevisionHistoryNamesItsMissingPage) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);

    window->MnuWhatNews[0]->trigger();

    EXPECT_EQ(
        demo.BoxTexts().filter("Le fichier: C:\\Prog\\KX7_Zunder_Revisions.htm est absent.").size(),
        1);
}

TEST(Menus, TheNetRevisionHistoryOpensThePageOnTheUpdateServer) {
    DemoSite demo;
    // The settings are written before Start, so that the run finds its update server there. The
    // later cases change the server through the options dialog instead.
    WriteBytes(
        demo.base.site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
        "[MiseAJour]\r\nURL=http://127.0.0.1:8080/kx7\r\n");
    // Addresses go to a recording function for the length of the test, so no browser opens. The
    // record outlives a single test, hence the clearing before use.
    UrlOpenerScope opener(&RecordUrlOpening);
    OpenedUrlsRecorded().clear();
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);

    window->MnuWhatNews[1]->trigger();

    ASSERT_EQ(OpenedUrlsRecorded().size(), 1u);
    EXPECT_EQ(OpenedUrlsRecorded()[0],
              QUrl(QStringLiteral("http://127.0.0.1:8080/kx7/KX7_Zunder_Revisions.htm")));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'\n').toStdString();

    // A server given with its final slash gets no second one; without a server the box says
    // the page is not available and nothing is opened.
    const std::pair<const char*, const char*> cases[] = {
        {"https://127.0.0.1/kx7/", "https://127.0.0.1/kx7/KX7_Zunder_Revisions.htm"},
        {"  ", nullptr},
    };
    // A null page marks the case where a box is expected instead of an opening. Its server is two
    // spaces, so a blank entry must count as no server.
    for (const auto& [server, page] : cases) {
        SCOPED_TRACE(server);
        // Both records are emptied each round, so that the counts of one below cover this round's
        // click alone.
        OpenedUrlsRecorded().clear();
        demo.boxes.clear();
        FrmSetup::Instance()->SetUpdateServer(QString::fromLatin1(server));
        window->MnuWhatNews[1]->trigger();
        if (page != nullptr) {
            ASSERT_EQ(OpenedUrlsRecorded().size(), 1u);
            EXPECT_EQ(OpenedUrlsRecorded()[0], QUrl(QString::fromLatin1(page)));
            EXPECT_TRUE(demo.boxes.empty());
        } else {
            EXPECT_TRUE(OpenedUrlsRecorded().empty());
            EXPECT_EQ(demo.BoxTexts().filter("n'est pas disponible sur le Net").size(), 1);
        }
    }
}

}  // namespace
