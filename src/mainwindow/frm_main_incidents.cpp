// The incident signal: a line the log marks as an incident puts "Err: " in front of the caption,
// flashes the window (the desktop's attention request and a caption that blinks), shows the
// Incidents tab and, in stand-by, swaps the tray icon for the error icon. It lasts until the user
// looks at the Incidents tab or purges the list.
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "mainwindow/frm_error.h"
#include "mainwindow/frm_main.h"
#include "platform/msgbox/msgbox.h"
#include "shell/systray.h"
#include "state/program_state.h"
#include "state/shell_state.h"

namespace {

const QString kSignalLabel = QStringLiteral("Frm_Main:CheckIncidents_Click");
const QString kFlashLabel = QStringLiteral("Frm_Main:TimerFlash_Timer");
const QString kPurgeLabel = QStringLiteral("Frm_Main:CommandIncidentsPurge_Click");

const QString kIncidents = QStringLiteral("Incidents");

}  // namespace

// Runs inside the log writer's call that added the line: it writes no log line of its own.
void Frm_Main::CheckIncidents_Click(int /*index*/) {
    auto step = [](auto&& work) { Lib_Public::TrapStep(kSignalLabel, work); };
    step([this] { FollowIncidentsList(); });
    step([this] { SetCaption(QStringLiteral("Err: ") + NormalCaption()); });
    step([this] {
        TimerFlash.start();
        QApplication::alert(this);
    });
    step([this] {
        if (Program.FrmMainLoaded) {
            SetTabShown(kIncidents, true);
        } else {
            CheckIncidentsFeuilleNonChargee = true;
        }
    });
    step([] {
        if (!Shell.StandbyActive) return;
        Lib_SysTray::UnHook();
        Lib_SysTray::RemoveIconFromTray();
        Lib_SysTray::MiseEnVeille(FrmError::Instance(), 0, Lib_SysTray::kTipIncidents);
    });
}

// The caption blinks between the incident caption and the normal one, every 100 ms. No entry
// trace: ten a second, for as long as nobody looks, would bury the lines the trace is there for.
void Frm_Main::TimerFlash_Timer() {
    if (Program.QuitConfirmed) return;
    Lib_Public::TrapStep(kFlashLabel, [this] {
        FlashState = !FlashState;
        setWindowTitle(FlashState ? Program.Caption : NormalCaption());
    });
}

void Frm_Main::StopFlashing() {
    TimerFlash.stop();
    FlashState = false;
    SetCaption(NormalCaption());
}

void Frm_Main::CommandIncidentsPurge_Click(int index) {
    Lib_Public::EntryTrace(kPurgeLabel);
    MsgBox::Answer answer = MsgBox::Answer::No;
    const bool asked = Lib_Public::TrapStep(kPurgeLabel, [&] {
        answer = Lib_Public::ShowMessageBox(
            QStringLiteral("Voulez-vous purger la liste des incidents ?"), MsgBox::Buttons::YesNo,
            MsgBox::Icon::Question, Program.Caption);
    });
    if (!asked || answer != MsgBox::Answer::Yes) return;
    Lib_Public::TrapStep(kPurgeLabel, [this, index] {
        auto& lists = Program.ListeIncidents;
        if (index >= 0 && size_t(index) < lists.size()) lists[size_t(index)].clear();
        FollowIncidentsList();
    });
    Lib_Public::TrapStep(kPurgeLabel, [this] { StopFlashing(); });
    Lib_Public::TrapStep(kPurgeLabel, [this] {
        SetTabShown(kIncidents, false);
        SftTabsMain->setCurrentIndex(0);
    });
}

// The list shown on the Incidents tab follows zone 0's incidents: it takes the lines added since it
// last looked, at its end, so that an incident costs one line however long the list is. A list
// that the log emptied at its bound, or the purge, is emptied here as well first.
void Frm_Main::FollowIncidentsList() {
    const auto& lists = Program.ListeIncidents;
    const QStringList none;
    const QStringList& lines = lists.empty() ? none : lists.front();
    qsizetype shown = ListeIncidents->count();
    // Its last line is not the one at that place of the list any more: the list was emptied and
    // filled again meanwhile (while no window followed it).
    if (shown > lines.size() ||
        (shown > 0 && ListeIncidents->item(int(shown - 1))->text() != lines[shown - 1])) {
        ListeIncidents->clear();
        shown = 0;
    }
    if (shown == lines.size()) return;
    ListeIncidents->addItems(lines.mid(shown));
    ListeIncidents->scrollToBottom();
}
