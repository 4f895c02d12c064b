// The incident signal: an incident line puts "Err: " before the caption, flashes the window and
// shows the Incidents tab with the line; looking at the tab ends the flashing; the purge empties
// the list and hides the tab again; in stand-by only the tray icon changes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "core/log_writer.h"
#include "mainwindow/frm_error.h"
#include "shell/systray.h"
#include "state/program_state.h"
#include "state/shell_state.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"

namespace {

// The index is looked up by the tab's key, so the tests do not depend on where the tab stands
// among the others.
int IncidentsTab(const Frm_Main* window) {
    return window->TabIndexOfKey(QStringLiteral("Incidents"));
}

TEST(Incidents, AnIncidentFlashesAndShowsTheTabUntilTheTabIsLookedAt) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // Read before the incident, while no prefix stands in front of the caption.
    const QString normal = window->NormalCaption();

    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: the feed could not be sent"), true);

    EXPECT_EQ(Program.Caption, QStringLiteral("Err: ") + normal);
    EXPECT_TRUE(window->TimerFlash.isActive());
    EXPECT_TRUE(window->SftTabsMain->isTabVisible(IncidentsTab(window)));
    // The tab is shown but not selected: the window stays on tab 0, so the flashing goes on until
    // the user, or line by line this test, selects the tab.
    EXPECT_EQ(window->SftTabsMain->currentIndex(), 0);
    ASSERT_EQ(window->ListeIncidents->count(), 1);
    EXPECT_TRUE(window->ListeIncidents->item(0)->text().endsWith("the feed could not be sent"));

    window->SftTabsMain->setCurrentIndex(IncidentsTab(window));
    EXPECT_FALSE(window->TimerFlash.isActive());
    EXPECT_EQ(window->windowTitle(), normal);
    // Looking at the tab ends the signal only; the line itself stays until a purge.
    EXPECT_EQ(window->ListeIncidents->count(), 1);
}

TEST(Incidents, ThePurgeAnsweredYesEmptiesTheListAndHidesTheTab) {
    // Each answer gets its own site and window, so what the first purge leaves cannot reach the
    // second.
    for (MsgBox::Answer answer : {MsgBox::Answer::No, MsgBox::Answer::Yes}) {
        DemoSite demo;
        Frm_Main* window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: lost connection"), true);
        // Selecting the tab ends the first incident's flashing. The second incident, arriving
        // while the tab is current, starts it again, so the purge meets two lines and a running
        // timer.
        window->SftTabsMain->setCurrentIndex(IncidentsTab(window));
        Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: lost it again"), true);
        // The answer must be set before the click, because the question is asked while the click
        // is handled.
        demo.answer = answer;

        window->CommandIncidentsPurge->click();

        // After No everything stays: two lines, the flashing, the tab visible and current. After
        // Yes both the widget and the program's own list are empty, the timer stops and the window
        // returns to tab 0.
        const bool purged = answer == MsgBox::Answer::Yes;
        EXPECT_EQ(demo.BoxTexts().filter("Voulez-vous purger la liste des incidents ?").size(), 1);
        EXPECT_EQ(window->ListeIncidents->count(), purged ? 0 : 2);
        EXPECT_EQ(Program.ListeIncidents[0].isEmpty(), purged);
        EXPECT_EQ(window->TimerFlash.isActive(), !purged);
        EXPECT_EQ(window->SftTabsMain->isTabVisible(IncidentsTab(window)), !purged);
        EXPECT_EQ(window->SftTabsMain->currentIndex(), purged ? 0 : IncidentsTab(window));
    }
}

TEST(Incidents, InStandByOnlyTheTrayIconChanges) {
    DemoSite demo;
    TrayAvailabilityScope tray([] { return true; });
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->Mnu01Veille->trigger();
    ASSERT_TRUE(Shell.StandbyActive);
    ASSERT_FALSE(window->isVisible());

    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: upload failed"), true);

    EXPECT_TRUE(Shell.StandbyActive);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TrayIconData.Window.data(), FrmError::Instance());
    EXPECT_EQ(TrayIconData.Tip, Lib_SysTray::kTipIncidents);
}

// However long the list, an incident adds its one line to the list shown: the lines there are
// never laid out again; the list the log empties at its bound is emptied there too.
TEST(Incidents, AnIncidentAddsOneLineToTheListShownWhichEmptiesAtTheLogsBound) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    QAbstractItemModel* model = window->ListeIncidents->model();
    int inserted = 0;
    int removed = 0;
    int resets = 0;
    // The model's signals tell an added line from a list laid out afresh, which the final count
    // alone would not. Both ends of a row range are inclusive, so rows 4 to 4 count as 1.
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Entry 2 has to exist for the zone 2 incident below. The resize comes before the reference is
    // taken, since growing the container can move its elements.
    if (Program.ListeIncidents.size() < 3) Program.ListeIncidents.resize(3);
    const QStringList& lines = Program.ListeIncidents[0];

    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: first"), true);
    const QListWidgetItem* first =
        window->ListeIncidents->item(window->ListeIncidents->count() - 1);
    // Up to the bound: the log's list holds 1,001 lines.
    const int toBound = int(1001 - lines.size());
    for (int i = 0; i < toBound; ++i) {
        Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: number %1").arg(i), true);
    }
    // Another zone's incident leaves the list shown as it is.
    Lib_Public::TraceLog(2, -1, -1, QStringLiteral("Err: zone 2"), true);
    ASSERT_EQ(window->ListeIncidents->count(), 1001);
    EXPECT_EQ(inserted, toBound + 1);
    EXPECT_EQ(removed + resets, 0);
    // With one line before the loop, toBound is 1000 and the index is 1001 - 1000 - 1 = 0. The
    // same item pointer there proves the line was not rebuilt.
    EXPECT_EQ(window->ListeIncidents->item(int(window->ListeIncidents->count()) - toBound - 1),
              first)
        << "the lines shown stay where they are";
    EXPECT_EQ(window->ListeIncidents->item(1000)->text(), lines[1000]);

    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: past the bound"), true);
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(window->ListeIncidents->count(), 1);
    EXPECT_EQ(window->ListeIncidents->item(0)->text(), lines[0]);
    // Going from 1,001 lines to one with a sum of 1 means a single model reset, since removing the
    // old rows would have added 1,001.
    EXPECT_EQ(removed + resets, 1);
}

TEST(Incidents, FlashTicksStandDownOnceTheExitIsConfirmed) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: disk full"), true);
    window->TimerFlash_Timer();
    EXPECT_TRUE(window->FlashState);
    Program.QuitConfirmed = true;
    // The slot is called directly, so no real time has to pass. Once the exit is confirmed, the
    // tick leaves FlashState as the first one set it.
    window->TimerFlash_Timer();
    EXPECT_TRUE(window->FlashState);
    // Program is shared by the tests of this process, so the flag is put back.
    Program.QuitConfirmed = false;
}

}  // namespace
