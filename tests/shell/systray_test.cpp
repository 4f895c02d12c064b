// Stand-by: refused without a notification area; with one, the visible windows hidden and the
// icon shown with its tip and menu, the icon swapped for the error window's on an incident, and
// the return that brings the windows back (the main window first) and renews the start-up entry
// when the program starts with the session. The autostart folder is a temporary one.
#include "shell/systray.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>

#include "shell/frm_about.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// Checks a round trip through Lib_SysTray: MiseEnVeille hides the windows and lists them in
// FrmSysTray's ListeFrm, and the menu, AfficherFeuille or Unload brings them back. Whether a
// notification area exists is answered by a function given to TrayAvailabilityScope, so a test can
// take the area away before or during stand-by. Clicks are signals emitted by hand on the tray
// icon. Results are read from the widgets, the global Shell flags, TrayHookWindow, the site's log
// and the start-up entry. As much of that state is global, the fixture sets it up for each test
// and resets it afterwards.
bool TrayPresent() {
    return true;
}
bool TrayAbsent() {
    return false;
}

// Records the order in which windows are shown.
class ShowRecorder : public QObject {
public:
    QList<QWidget*> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            shown.append(static_cast<QWidget*>(watched));
        }
        // False lets the event go on to the window; true would swallow it.
        return false;
    }
};

class Standby : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Program.RootFolder;
        Program.RootFolder = QStringLiteral("C:\\Zunder\\");
        tray_.Set(&TrayPresent);
        main_.setWindowTitle(QStringLiteral("Ondivox: Zunder"));
        main_.show();
        other_.show();
        errorWindow_.setWindowIcon(
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
    }

    void TearDown() override {
        // The return of a stand-by left open happens while the temporary folder still stands.
        ResetProgramState();
        // Comes after the reset, so that a stand-by still open ends with this test's folder in
        // force.
        Program.RootFolder = previousRoot_;
    }

    QString Entry() const { return site_.AutostartEntry(); }

    static FrmSysTray& Tray() { return FrmSysTray::Instance(); }

    static void RightClick() { emit Tray().TrayIcon().activated(QSystemTrayIcon::Context); }

    // What the main window does when an incident arrives during stand-by.
    void Incident() {
        Lib_SysTray::UnHook();
        Lib_SysTray::RemoveIconFromTray();
        Lib_SysTray::MiseEnVeille(&errorWindow_, 0, Lib_SysTray::kTipIncidents);
    }

    // Members are destroyed in reverse order, so the site, declared first, outlasts the windows
    // and the tray scope.
    TempSite site_;
    QString previousRoot_;
    QWidget main_;
    QWidget other_;
    QWidget hiddenOptions_;  // loaded, never shown, as the options dialog
    QWidget errorWindow_;
    TrayAvailabilityScope tray_;
};

TEST_F(Standby, WithoutANotificationAreaStandbyIsRefusedAndNothingIsHidden) {
    TrayAvailabilityScope tray(&TrayAbsent);
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    EXPECT_EQ(
        site_.LogLinesWith(QStringLiteral("Veille: no notification area: stand-by refused")).size(),
        1);
    EXPECT_TRUE(main_.isVisible());
    EXPECT_TRUE(other_.isVisible());
    EXPECT_FALSE(Shell.StandbyActive);
    EXPECT_FALSE(Shell.TrayHookActive);
    // IsLoaded comes first so that Instance is not called when no tray window is loaded.
    EXPECT_FALSE(FrmSysTray::IsLoaded() && Tray().TrayIcon().isVisible());
}

TEST_F(Standby, StandbyHidesTheVisibleWindowsBehindTheIcon) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    EXPECT_FALSE(main_.isVisible());
    EXPECT_FALSE(other_.isVisible());
    EXPECT_TRUE(Shell.StandbyActive);
    EXPECT_TRUE(Tray().TrayIcon().isVisible());
    EXPECT_EQ(Tray().TrayIcon().toolTip(), QStringLiteral("Ondivox: Zunder"));
    EXPECT_FALSE(Tray().TrayIcon().icon().isNull());
    // The main window heads the list and is listed again among the windows hidden.
    ASSERT_GE(Tray().ListeFrm.size(), 3);
    EXPECT_EQ(Tray().ListeFrm.first(), &main_);
    // Two entries for the main window and one for the other give the minimum of three asserted
    // above.
    EXPECT_EQ(Tray().ListeFrm.count(&main_), 2);
    EXPECT_EQ(Tray().ListeFrm.count(&other_), 1);
    EXPECT_EQ(Tray().ListeFrm.count(&hiddenOptions_), 0);

    QStringList entries;
    for (const QAction* action : Tray().MnuFlottant->actions()) {
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Afficher"), QStringLiteral("-"),
                                    QStringLiteral("A propos...")}));
}

TEST_F(Standby, AfficherBringsBackTheWindowsThatWereVisibleMainWindowFirst) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    // Installed once the windows are hidden, so the shows made in SetUp are not recorded.
    ShowRecorder recorder;
    main_.installEventFilter(&recorder);
    other_.installEventFilter(&recorder);
    hiddenOptions_.installEventFilter(&recorder);

    Tray().MnuAfficher->trigger();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_TRUE(other_.isVisible());
    EXPECT_FALSE(hiddenOptions_.isVisible());
    // The main window is listed twice, yet two events in all are expected: showing a widget that
    // is already visible sends no second Show event.
    ASSERT_EQ(recorder.shown.size(), 2);
    EXPECT_EQ(recorder.shown.first(), &main_);
    EXPECT_FALSE(Tray().TrayIcon().isVisible());
    EXPECT_FALSE(Shell.StandbyActive);
    EXPECT_FALSE(Shell.TrayHookActive);
    EXPECT_TRUE(Tray().ListeFrm.isEmpty());
}

TEST_F(Standby, OnlyARightClickOnTheIconOpensTheMenu) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    for (const auto reason :
         {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick}) {
        SCOPED_TRACE(reason);
        emit Tray().TrayIcon().activated(reason);
        EXPECT_FALSE(Tray().MnuFlottant->isVisible());
    }
    RightClick();
    EXPECT_TRUE(Tray().MnuFlottant->isVisible());
    // Closed by hand, so that a menu still open from the first click cannot be mistaken for one
    // opened by the last.
    Tray().MnuFlottant->hide();

    // Once back, the icon's clicks no longer reach the program.
    Tray().AfficherFeuille();
    RightClick();
    EXPECT_FALSE(Tray().MnuFlottant->isVisible());
}

TEST_F(Standby, AnIncidentSwapsTheIconAndTheReturnStillBringsTheWindowsBack) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    Incident();
    EXPECT_TRUE(Tray().TrayIcon().isVisible());
    EXPECT_EQ(Tray().TrayIcon().toolTip(), QStringLiteral("Ondivox: Zunder (Incidents...)"));
    // Copies of a QIcon share their cache key, so equal keys show that it is the error window's
    // own icon and not a lookalike.
    EXPECT_EQ(Tray().TrayIcon().icon().cacheKey(), errorWindow_.windowIcon().cacheKey());
    EXPECT_EQ(TrayHookWindow, &errorWindow_);
    EXPECT_FALSE(main_.isVisible());
    EXPECT_FALSE(errorWindow_.isVisible());
    // Taking the old icon and hook away does not end stand-by; the list of hidden windows has to
    // survive the swap for the return below.
    EXPECT_TRUE(Shell.StandbyActive);

    RightClick();
    EXPECT_TRUE(Tray().MnuFlottant->isVisible());
    Tray().MnuAfficher->trigger();
    // Triggering the action from code does not close the open popup, unlike a choice made with the
    // mouse.
    Tray().MnuFlottant->hide();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_TRUE(other_.isVisible());
    EXPECT_FALSE(errorWindow_.isVisible());
    EXPECT_FALSE(Tray().TrayIcon().isVisible());
    EXPECT_FALSE(Shell.StandbyActive);
}

TEST_F(Standby, AnIncidentWhenTheNotificationAreaIsGoneBringsTheWindowsBack) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    // Taken away after stand-by has begun: the incident removes the icon and no new one can
    // replace it, so without the return the user would have nothing left to reach the windows by.
    TrayAvailabilityScope tray(&TrayAbsent);
    Incident();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_TRUE(other_.isVisible());
    EXPECT_FALSE(Shell.StandbyActive);
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("stand-by refused")).size(), 1);
}

struct StartupCase {
    const char* what;
    bool startWithSession;
    // Text the entry must contain after the return. In the second case it is the whole old
    // content, so a changed delay would be noticed.
    QString expected;
};

TEST_F(Standby, TheReturnRenewsTheStartUpEntryOnlyWhenTheProgramStartsWithTheSession) {
    const QByteArray old = QByteArrayLiteral("[Desktop Entry]\nExec=old /Wait=10000\n");
    const StartupCase cases[] = {
        {"asked", true, QStringLiteral("/Wait=25000\n")},
        {"not asked", false, QString::fromLatin1(old)},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, so the second does not start from the entry renewed by the
        // first.
        WriteBytes(Entry(), old);
        Settings.StartWithSession = c.startWithSession;
        Settings.StartDelayText = QStringLiteral("25000");
        Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
        EXPECT_EQ(ReadBytes(Entry()), old);  // untouched while in stand-by
        Tray().MnuAfficher->trigger();
        // With the delay set to 25000, the asked case looks for /Wait=25000, which the old entry
        // with its /Wait=10000 cannot satisfy.
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(Entry())).contains(c.expected));
    }
}

TEST_F(Standby, ClosingDuringStandbyBringsTheWindowsBack) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    // No menu is used here: unloading the tray window has to make the return itself, while its
    // list of hidden windows still exists.
    FrmSysTray::Unload();
    EXPECT_TRUE(main_.isVisible());
    EXPECT_TRUE(other_.isVisible());
    EXPECT_FALSE(Shell.StandbyActive);
    EXPECT_FALSE(Shell.TrayHookActive);
}

TEST_F(Standby, TheIconsClicksAreHookedOnce) {
    Lib_SysTray::Hook(&main_);
    // The first hook holds until UnHook, so a second window does not take it over.
    Lib_SysTray::Hook(&errorWindow_);
    EXPECT_EQ(TrayHookWindow, &main_);
    Lib_SysTray::UnHook();
    Lib_SysTray::UnHook();
    EXPECT_FALSE(Shell.TrayHookActive);
    EXPECT_FALSE(Lib_SysTray::WindowProc(QSystemTrayIcon::Context));
}

TEST_F(Standby, AProposOpensTheAboutBoxOwnedByTheMainWindow) {
    Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
    Tray().MnuAbout->trigger();
    FrmAbout* about = FrmAbout::Loaded();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->parentWidget(), &main_);
    EXPECT_FALSE(about->isModal());
    delete about;
}

TEST_F(Standby, OnlyTheAboutEntryWritesEntryTraces) {
    const Traces about = TracesOf(QStringLiteral("FrmSysTray:MnuAbout_Click"), [this] {
        TrayAvailabilityScope tray(&TrayPresent);
        Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
        Tray().MnuAbout->trigger();
        delete FrmAbout::Loaded();
    });
    EXPECT_TRUE(about.log);
    EXPECT_TRUE(about.screen);

    // The short label is the part common to the names Lib_SysTray and FrmSysTray, so this round
    // trip must leave no trace under it.
    const Traces standby = TracesOf(QStringLiteral("SysTray"), [this] {
        TrayAvailabilityScope tray(&TrayPresent);
        Lib_SysTray::MiseEnVeille(&main_, -1, Lib_SysTray::kTip);
        Tray().MnuAfficher->trigger();
    });
    EXPECT_FALSE(standby.log);
    EXPECT_FALSE(standby.screen);
}

}  // namespace
