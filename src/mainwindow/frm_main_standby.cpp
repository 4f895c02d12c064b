// The main window's smaller behaviours: stand-by in the tray (from the menu, or once after start
// when the command line asks for it), what a change of tab does, the modifier keys held, and the
// menu commands that open the other windows and pages.
#include <QApplication>
#include <QMenu>
#include <QTabWidget>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "mainwindow/frm_main.h"
#include "options/frm_setup.h"
#include "platform/msgbox/msgbox.h"
#include "shell/frm_about.h"
#include "shell/frm_chrono.h"
#include "shell/log_viewer.h"
#include "shell/systray.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/processes.h"

namespace {

// Each label goes both to the EntryTrace and to the TrapStep calls of its handler, so that the two
// name the same place; keep it in step with the method's name.
const QString kStandbyLabel = QStringLiteral("Frm_Main:MiseEnVeilleForcee");
const QString kVeilleMenuLabel = QStringLiteral("Frm_Main:Mnu01Veille_Click");
const QString kVeilleTimerLabel = QStringLiteral("Frm_Main:TimerVeille_Timer");
const QString kSwitchedLabel = QStringLiteral("Frm_Main:SftTabsMain_Switched");
const QString kOptionsLabel = QStringLiteral("Frm_Main:Mnu01Options_Click");
const QString kClockLabel = QStringLiteral("Frm_Main:Mnu02Horloge_Click");
const QString kWhatNewsLabel = QStringLiteral("Frm_Main:MnuWhatNews_Click");

const QString kRevisionsPage = QStringLiteral("KX7_Zunder_Revisions.htm");

}  // namespace

// Shared by the menu command and the start timer. It does not look at QuitConfirmed itself: each
// caller tests it on its own side.
void Frm_Main::MiseEnVeilleForcee() {
    Lib_Public::EntryTrace(kStandbyLabel);
    Lib_Public::TrapStep(kStandbyLabel,
                         [this] { Lib_SysTray::MiseEnVeille(this, -1, Lib_SysTray::kTip); });
}

void Frm_Main::Mnu01Veille_Click() {
    Lib_Public::EntryTrace(kVeilleMenuLabel);
    MiseEnVeilleForcee();
    // Quitter sets this flag just before it starts the close; from then on the session's start
    // shortcut is left alone.
    if (Program.QuitConfirmed) return;
    Lib_Public::TrapStep(kVeilleMenuLabel, [] {
        if (!Settings.StartWithSession) return;
        const double asked = Lib_Public::Val(Settings.StartDelayText);
        // The bound comes before the conversion, since a double outside the range of int32_t has
        // no defined result there: 3000000000 is held at 2147483647, while 12.6 is simply rounded
        // to 13.
        int32_t delay = int32_t(qRound64(qBound(double(INT32_MIN), asked, double(INT32_MAX))));
        Lib_Systeme::CreateShortCutStartUp(false, delay, kVeilleMenuLabel);
        Lib_Systeme::CreateShortCutStartUp(true, delay, kVeilleMenuLabel);
    });
}

// Carries out the stand-by asked for at start, once. A tick that finds the window still hidden
// returns without stopping the timer or clearing the request, so a later tick can serve it; the
// first tick that finds the window visible ends the timer, whether or not a stand-by was asked.
void Frm_Main::TimerVeille_Timer() {
    Lib_Public::EntryTrace(kVeilleTimerLabel);
    if (Program.QuitConfirmed) return;
    if (!isVisible()) return;
    if (StandbyRequested) {
        Lib_Public::TrapStep(kVeilleTimerLabel, [this] { MiseEnVeilleForcee(); });
        // Cleared outside the trapped step, so that a stand-by that fails there still uses up the
        // request.
        StandbyRequested = false;
    }
    TimerVeille.stop();
}

void Frm_Main::SftTabsMain_Switched() {
    Lib_Public::EntryTrace(kSwitchedLabel);
    // Resized in a step of its own: a failure trapped here does not keep the new tab from its menu
    // and folder work below.
    Lib_Public::TrapStep(kSwitchedLabel, [this] { ResizeCurrentOngletMain(); });
    Lib_Public::TrapStep(kSwitchedLabel, [this] {
        const QString key = CurrentTabKey();
        // A key outside these four leaves Mnu03 as the previous tab set it; among the four,
        // Podcast alone shows it.
        const bool known = key == QLatin1String("Bya") || key == QLatin1String("Music Story") ||
                           key == QLatin1String("Podcast") || key == QLatin1String("Incidents");
        if (known) Mnu03->menuAction()->setVisible(key == QLatin1String("Podcast"));
        if (key == QLatin1String("Music Story")) {
            // Before the options dialog knows zone 0's database folder there is no place for the
            // copies: nothing is made in the current folder.
            if (Settings.ZoneDataFolder[0].trimmed().isEmpty()) return;
            // Rebuilt at each switch to this tab, so it follows the current setting, whereas the
            // folder check below runs once for the window.
            Program.MsDataFolder =
                Lib_Public::CheckRep(Settings.ZoneDataFolder[0]) + QStringLiteral("MusicStory\\");
            if (!MsDataFolderChecked) {
                // Set before the call, so that a creation that fails is not tried again at each
                // switch.
                MsDataFolderChecked = true;
                Lib_Systeme::VerificationEtCreationRepertoire(Program.MsDataFolder, true);
            }
        } else if (key == QLatin1String("Incidents")) {
            StopFlashing();
        }
    });
}

void Frm_Main::Mnu01Options_Click() {
    Lib_Public::EntryTrace(kOptionsLabel);
    // Once the quit is confirmed, the shutdown sequence unloads this dialog last, and that unload
    // ends the process: it must not be toggled meanwhile.
    if (Program.QuitConfirmed) return;
    Lib_Public::TrapStep(kOptionsLabel, [this] {
        // There is no instance until the dialog has been created; the command then does nothing.
        if (FrmSetup* setup = FrmSetup::Instance()) setup->ToggleShown(this);
    });
}

void Frm_Main::Mnu01Log_Click() {
    Lib_Public::LectureLog(Settings.TechLogFolder, QString());
}

void Frm_Main::Mnu02Horloge_Click() {
    Lib_Public::EntryTrace(kClockLabel);
    Lib_Public::TrapStep(kClockLabel, [this] { FrmChrono::Open(this); });
}

void Frm_Main::Mnu99APropos_Click() {
    // Qt does not support exceptions that leave a handler for its event loop, so whatever the
    // opening throws stops here, without a trace or a message.
    try {
        FrmAbout::Open(this);
    } catch (...) {
    }
}

// The revision history: the local page when it is installed beside the program, or the same page
// on the update server of the settings; without a server the user is told it is not available.
void Frm_Main::MnuWhatNews_Click(int index) {
    Lib_Public::EntryTrace(kWhatNewsLabel);
    Lib_Public::TrapStep(kWhatNewsLabel, [this, index] {
        // The index picks the source: 0 the local page, 1 the server's. Another value does
        // nothing.
        if (index == 0) {
            // Joined without a separator: RootFolder must already end with one, as the launcher's
            // path in RelancerApplication also requires.
            const QString page = Program.RootFolder + kRevisionsPage;
            if (Lib_Systeme::File_Exist(page, kWhatNewsLabel, false)) {
                Lib_Systeme::ExecuterProgrammeExterne(this, QStringLiteral("Open"), page, QString(),
                                                      QString(), 1);
                return;
            }
            Lib_Public::ShowMessageBox(
                QStringLiteral("Le fichier: ") + page + QStringLiteral(" est absent.") +
                    QStringLiteral("\r\n\r\n") +
                    QStringLiteral("Veuillez le mettre en place à partir de la "
                                   "mise-à-jour disponible sur le Net."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
        } else if (index == 1) {
            const FrmSetup* setup = FrmSetup::Instance();
            // A dialog not yet created and a setting made only of spaces both give an empty
            // server, and so lead to the message below.
            const QString server = setup != nullptr ? setup->UpdateServer().trimmed() : QString();
            if (!server.isEmpty()) {
                // The slash is added only when missing: settings ending in "kx7" and in "kx7/"
                // both give "kx7/KX7_Zunder_Revisions.htm".
                const QString page =
                    (server.endsWith(u'/') ? server : server + u'/') + kRevisionsPage;
                Lib_Systeme::ExecuterProgrammeExterne(this, QStringLiteral("Open"), page, QString(),
                                                      QString(), 1);
                return;
            }
            Lib_Public::ShowMessageBox(
                QStringLiteral("L'historique des révisions n'est pas disponible sur le "
                               "Net pour cette version du programme."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Information, Program.Caption);
        }
    });
}
