// The record panel of the Music Story page: its four buttons dispatched to the
// record commands on the artist or the track (the tab shown), one command at a time, the two
// "save on every station" menu items that the save reads through the page, and the unsaved edits
// of both records at the program's end.
#include <QAction>
#include <QPushButton>
#include <functional>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/settings_files.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "records/label_lookups.h"
#include "records/record_commands.h"
#include "records/record_delete.h"
#include "records/unsaved_edits.h"
#include "records/update_wait.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "system/ini.h"
#include "system/ini_writes.h"

namespace {

// Each label names its handler both in the entry trace and in the steps trapped under it.
const QString kClickLabel = QStringLiteral("Frm_Main:CommandButtonMSCSSD_Click");
const QString kArtMenuLabel = QStringLiteral("Frm_Main:MnuArtSaveAllStations_Click");
const QString kMorMenuLabel = QStringLiteral("Frm_Main:MnuMorSaveAllStations_Click");

// The values are positions in CommandButtonMSCSSD: ConnectRecordPanel passes the array index
// straight to the switch, so the buttons and these numbers must keep the same order.
enum PanelButton : int16_t { kCreate = 0, kDelete = 1, kSave = 2, kDuplicate = 3 };

// Toggles the item and stores its new state under key of [StationsAll].
void ToggleAndStore(QAction* item, const QString& key, const QString& label) {
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        // Until UseMenuItems has supplied the item there is nothing to toggle, and the setting is
        // left as it was.
        if (item == nullptr) return;
        // The tick flips before the write, and the stored text is read back from the item: an
        // unticked item becomes ticked and is stored as "1".
        item->setChecked(!item->isChecked());
        // The choice holds for this run whatever becomes of its write.
        Lib_Systeme::IniWrites writes;
        writes.Write(Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")),
                     QStringLiteral("StationsAll"), key,
                     item->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        if (!writes.Failed()) return;
        // Only a failed write gets here. The tick is not rolled back, so SaveOnAllStations goes on
        // answering with the new choice.
        writes.Log();
        Lib_Public::ShowMessageBox(
            QStringLiteral("Ce choix vaut jusqu'à la fermeture du programme : il n'a pas pu être "
                           "enregistré.\r\n\r\n") +
                writes.UserText(),
            MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
    });
}

// Sets flag for the length of a command.
void RunFlagged(bool& flag, const std::function<void()>& command) {
    // The flag is a reference to the caller's variable, raised before the command and lowered
    // outside the trapped step, so an error trapped in the command does not leave it set.
    flag = true;
    Lib_Public::TrapStep(kClickLabel, command);
    flag = false;
}

}  // namespace

// To be called once, after the buttons exist: a second call would connect each button again and
// run its command twice per click.
void MusicStoryPage::ConnectRecordPanel() {
    for (int16_t index = 0; index < int16_t(CommandButtonMSCSSD.size()); ++index) {
        connect(CommandButtonMSCSSD[size_t(index)], &QPushButton::clicked, this,
                [this, index] { CommandButtonMSCSSD_Click(index); });
    }
}

// The pointers are only kept, not owned. Null is accepted, as their readers test for it.
void MusicStoryPage::UseMenuItems(QAction* artistAllStations, QAction* trackAllStations) {
    MnuArtSaveAllStations = artistAllStations;
    MnuMorSaveAllStations = trackAllStations;
}

void MusicStoryPage::CommandButtonMSCSSD_Click(int16_t index) {
    Lib_Public::EntryTrace(kClickLabel);
    // A click that arrives while a command is still running is dropped, not queued.
    if (panelBusy_) return;
    panelBusy_ = true;
    // The wait precedes the reading of the base and station, so the command gets their values as
    // they stand afterwards. It is trapped on its own, so an error in it does not cancel the
    // command.
    Lib_Public::TrapStep(kClickLabel, [] { Lib_Web::AttenteFinMAJBase(); });
    const int16_t base = Program.CurrentBase;
    const int16_t station = Lib_Records::MusicRecordStation(base);
    // The tab index serves as the record kind, 0 for the artist and 1 for the track, without a
    // range check; -1 stands for no tab control.
    const int16_t kind = SftTabsMSMain != nullptr ? int16_t(SftTabsMSMain->currentIndex()) : -1;
    switch (index) {
        case kCreate:
            Lib_Public::TrapStep(kClickLabel, [&] {
                Lib_MusicStory::CommandButton_01_Creer(*this, base, station, kind);
            });
            break;
        case kDelete:
            // The command requires a cancel variable, but its result is not read, since nothing
            // here follows the deletion.
            RunFlagged(MusicRecordDeleteRunning, [&] {
                bool cancel = false;
                Lib_MusicStory::CommandButton_01_Supprimer(*this, base, station, kind, cancel);
            });
            break;
        case kSave:
            RunFlagged(MusicRecordSaveRunning, [&] {
                Lib_MusicStory::CommandButton_01_Sauvegarder(*this, base, station, kind);
            });
            break;
        case kDuplicate:
            Lib_Public::TrapStep(kClickLabel, [&] {
                Lib_MusicStory::CommandButton_01_Dupliquer(*this, base, station, kind);
            });
            break;
        default: break;
    }
    // Every case breaks to this line and the commands run trapped, so the panel accepts clicks
    // again after a failed command too.
    panelBusy_ = false;
}

void MusicStoryPage::MnuArtSaveAllStations_Click() {
    ToggleAndStore(MnuArtSaveAllStations, QStringLiteral("Artiste"), kArtMenuLabel);
}

void MusicStoryPage::MnuMorSaveAllStations_Click() {
    ToggleAndStore(MnuMorSaveAllStations, QStringLiteral("Morceau"), kMorMenuLabel);
}

bool MusicStoryPage::LeaveEditedRecords() {
    const int16_t base = Program.CurrentBase;
    const int16_t station = Lib_Records::MusicRecordStation(base);
    for (int16_t kind = 0; kind < int16_t(PropertyGridMS.size()); ++kind) {
        // The artist comes before the track, and the first refusal ends the loop: if the artist's
        // record returns false, the track's is not asked about.
        if (!Lib_Records::LeaveEditedRecord(*this, base, station, kind)) return false;
    }
    return true;
}

// Unlike LeaveEditedRecords, this hands both kinds over in one call and passes its list back
// unchanged.
QStringList MusicStoryPage::SaveEditedRecordsForStop() {
    const int16_t base = Program.CurrentBase;
    return Lib_Records::SaveEditedRecordsForStop(*this, base,
                                                 Lib_Records::MusicRecordStation(base));
}
