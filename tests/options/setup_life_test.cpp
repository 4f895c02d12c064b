// The options dialog's life: loaded hidden with its steps shown during start-up, shown and hidden
// without losing anything, saving only the changed groups, and unloaded at the end of the run
// with the question about changed settings, the last log line and flush, and the end of the
// process.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>
#include <memory>

#include "core/log_writer.h"
#include "core/number_text.h"
#include "options/frm_setup.h"
#include "platform/text/cp1252.h"
#include "shell/please_wait.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

// The text the unload must leave in the day's file; the tests look for it inside a longer line, so
// whatever precedes it does not matter.
const QString kUnloadLine = QStringLiteral("---------- FrmSetup: Form_Unload: End");

// Gives the Windows form of today's log path, which callers pass through Native before reading.
// Call it after a load, which fills TechLogFolder; the tests also use it once the dialog is gone.
QString DayLogFile() {
    return Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + QStringLiteral(".Log");
}

// Loading and showing are separate steps: the instance and the loaded flag are set while the
// window is still hidden, and the loading flag is clear again once the load has returned.
TEST(SetupLife, TheLoadLeavesTheDialogHiddenAndLoaded) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    EXPECT_EQ(FrmSetup::Instance(), &dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Settings.FrmSetupLoaded);
    EXPECT_FALSE(Settings.SetupLoading);
    EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Options: Ondivox: Zunder - ")));
    EXPECT_EQ(dialog.SftTabsOptions()->currentIndex(), FrmSetup::PagePodcast);
    // A second load gives the same dialog.
    EXPECT_EQ(FrmSetup::Load(nullptr), &dialog);
}

// The same load runs twice, and the start-up flag decides whether the framed step lines are
// logged.
TEST(SetupLife, DuringStartUpTheStepsAreShownAndTwoOfThemLogged) {
    for (const bool startup : {true, false}) {
        SCOPED_TRACE(startup ? "during start-up" : "after start-up");
        SetupRun setup;
        // Set before the load, which is where the steps are shown and logged.
        Program.StartupInProgress = startup;
        // This call with -1 is matched by the one with 0 after the checks, and both are made in
        // the start-up case alone.
        if (startup) Lib_Main::AfficherFrmMsg(-1, QStringLiteral("test"));
        setup.Load();
        const QStringList framed = setup.LogLinesWith(QStringLiteral("----- "));
        if (startup) {
            // The size is asserted before the two lines are indexed, so a missing line fails the
            // test instead of reading past the list.
            ASSERT_EQ(framed.size(), 2);
            EXPECT_TRUE(framed[0].endsWith(QStringLiteral("----- Options: Init: UDP -----")));
            EXPECT_TRUE(framed[1].endsWith(QStringLiteral("----- Zunder: Setup: End -----")));
            Lib_Main::AfficherFrmMsg(0, QStringLiteral("test"));
        } else {
            EXPECT_TRUE(framed.isEmpty()) << framed.join(u'\n').toStdString();
        }
        // The zones were read either way.
        EXPECT_FALSE(Settings.TechLogFolder.isEmpty());
    }
}

// Three ways of closing are tried on one unsaved change: the close box, the button and the menu.
// None of them may save it or drop it.
TEST(SetupLife, ClosingOnlyHidesAndKeepsTheChanges) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    QWidget owner;
    dialog.ToggleShown(&owner);
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetTexteNbJoursHistorique(QStringLiteral("60"));

    // The close box.
    QCloseEvent close;
    QCoreApplication::sendEvent(&dialog, &close);
    // A QCloseEvent starts out accepted, so a refused one shows that the dialog turned the close
    // into a hide. sendEvent returns after the event has been handled, so the result can be read
    // at once.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(FrmSetup::Instance(), &dialog);

    // "Fermer", and the menu once more.
    dialog.ToggleShown(&owner);
    dialog.CommandFermer_Click();
    EXPECT_FALSE(dialog.isVisible());
    // The first call shows the dialog and the second hides it.
    dialog.ToggleShown(&owner);
    dialog.ToggleShown(&owner);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(dialog.TexteNbJoursHistorique(), QStringLiteral("60"));
    EXPECT_TRUE(Settings.SettingsDirtyFlags.General);
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(SetupRun::SettingsFile())));
    // The owner was declared after the setup, so it is destroyed first and would take the dialog
    // with it. Unloading here ends the dialog while its owner still exists.
    setup.Unload();
}

// The owner is held by a unique_ptr so that the test can destroy it at a chosen moment.
TEST(SetupLife, TheDialogIsShownOverItsOwnerAndGoesWithIt) {
    SetupRun setup;
    auto owner = std::make_unique<QWidget>();
    FrmSetup* dialog = FrmSetup::Load(owner.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    dialog->ToggleShown(owner.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), owner.get());
    // Having a parent does not make it a widget inside the owner: it stays a window of its own.
    EXPECT_TRUE(dialog->isWindow());
    owner.reset();
    // The instance pointer must be cleared when the owner deletes the dialog, or later callers
    // would use a dead object. The local dialog pointer is no longer valid here either.
    EXPECT_EQ(FrmSetup::Instance(), nullptr);

    // Never shown, it goes with its owner too.
    owner = std::make_unique<QWidget>();
    ASSERT_NE(FrmSetup::Load(owner.get()), nullptr);
    owner.reset();
    EXPECT_EQ(FrmSetup::Instance(), nullptr);
}

// The confirmed exit is set after the load, so the dialog exists and it is ToggleShown that
// declines to show it.
TEST(SetupLife, OnceTheExitIsConfirmedTheMenuNoLongerShowsTheDialog) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    Program.QuitConfirmed = true;
    dialog.ToggleShown(nullptr);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SetupLife, SavingWithNothingChangedWritesNothing) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    dialog.CommandSave_Click();
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(SetupRun::SettingsFile())));
}

// The first three fields after the name set up the run; saved and ended are the results expected
// from it.
struct UnloadCase {
    const char* name;
    bool changed;
    MsgBox::Answer answer;
    bool development;
    bool saved;
    bool ended;
};

// The rows separate two decisions: the answer settles whether the change reaches the file, and the
// development flag whether the process ends. In the first row the Yes is never asked for, since
// nothing changed.
TEST(SetupLife, TheUnloadAsksSavesLogsFlushesAndEndsTheProcess) {
    const UnloadCase cases[] = {
        {"nothing changed", false, MsgBox::Answer::Yes, false, false, true},
        {"changed, saved", true, MsgBox::Answer::Yes, false, true, true},
        {"changed, not saved", true, MsgBox::Answer::No, false, false, true},
        {"development run", true, MsgBox::Answer::Yes, true, true, false},
    };
    for (const UnloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        Program.DevEnvironmentRun = c.development;
        // Switched on in all rows so that the unload has something to switch off. It does not mark
        // the settings, so the first row still sees no question.
        dialog.SetCheckDebugEcran(1);
        if (c.changed) dialog.SetTexteNbJoursHistorique(QStringLiteral("45"));
        // Read before the unload, because the dialog that owns the title no longer exists when the
        // box is checked.
        const QString caption = dialog.windowTitle();

        setup.Unload(c.answer);

        if (c.changed) {
            ASSERT_EQ(setup.boxes.size(), 1);
            EXPECT_EQ(setup.boxes[0].text, QStringLiteral("Voulez-vous enregistrer les options ?"));
            EXPECT_EQ(setup.boxes[0].title, caption);
            EXPECT_EQ(setup.boxes[0].buttons, MsgBox::Buttons::YesNo);
            EXPECT_EQ(setup.boxes[0].icon, MsgBox::Icon::Question);
        } else {
            EXPECT_TRUE(setup.boxes.isEmpty());
        }
        // IniValue answers <absent> for a key that is not there, which tells a change that was
        // dropped from one that was stored with another value.
        EXPECT_EQ(IniValue(SetupRun::SettingsFile(), QStringLiteral("Historique"),
                           QStringLiteral("NbJours")),
                  c.saved ? QStringLiteral("45") : QStringLiteral("<absent>"));
        // The mark is cleared after a No as well: the refused change is given up, not kept for
        // later.
        EXPECT_FALSE(Settings.SettingsDirtyFlags.General);
        EXPECT_FALSE(Settings.DebugScreenActive);
        EXPECT_FALSE(Settings.FrmSetupLoaded);
        EXPECT_EQ(FrmSetup::Instance(), nullptr);
        // The exit code is 0 where the process was ended, and -1 where the unload left it running,
        // as in the development row.
        EXPECT_EQ(SiteRun::EndedWith(), c.ended ? 0 : -1);

        // The last line reached the day's file, and nothing waits in memory.
        const QString log = Cp1252::Decode(ReadBytes(setup.run.site.Native(DayLogFile())));
        EXPECT_TRUE(log.contains(kUnloadLine)) << DayLogFile().toStdString();
        EXPECT_TRUE(Settings.ListeLog.isEmpty());
        // Program is shared state that outlives the row, so the flag is put back for whatever runs
        // next.
        Program.DevEnvironmentRun = false;
    }
}

// A line still in memory at the unload must reach the file once, neither lost nor written twice.
TEST(SetupLife, TheUnloadWritesTheLinesWaitingForTheirWrite) {
    SetupRun setup;
    setup.Load();
    // A clock that stands still: after the next write, every line waits for the one after.
    const FakeClock clock;
    Lib_Public::TraceLog(QStringLiteral("written"));
    Lib_Public::TraceLog(QStringLiteral("still waiting"));
    // Checks the starting point: if the line had already gone to the file, the test would pass
    // without the unload having flushed anything.
    ASSERT_EQ(Settings.ListeLog.filter(QStringLiteral("still waiting")).size(), 1)
        << Settings.ListeLog.join(u'\n').toStdString();

    setup.Unload();

    const QString log = Cp1252::Decode(ReadBytes(setup.run.site.Native(DayLogFile())));
    EXPECT_EQ(log.count(QStringLiteral("still waiting\r\n")), 1);
    EXPECT_EQ(log.count(kUnloadLine), 1);
    EXPECT_TRUE(Settings.ListeLog.isEmpty());
}

TEST(SetupLife, TheLogPageShowsTheLinesWaitingForTheDaysFile) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    // Set before the page is chosen, so that the lines are there when the log page is shown.
    Settings.ListeLog = {QStringLiteral("line one"), QStringLiteral("line two")};
    dialog.ToggleShown(nullptr);
    dialog.SftTabsOptions()->setCurrentIndex(FrmSetup::PageLog);
    const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListeLog"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("line two"));
    // The two made-up lines are taken out again so that a later flush does not write them to the
    // day's file.
    Settings.ListeLog.clear();
    dialog.CommandFermer_Click();
}

}  // namespace
