// The create, save and duplicate commands of the Music Story record panel, on the artist (kind 0)
// or the track (kind 1) being edited, and the panel's link to the main window's two
// "save on every station" menu items that the save reads.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Records {

// Whether saved edits of an existing artist or track go to every station of the base: the check
// marks of the main window's menu items, registered once they exist (unticked before).
struct RecordPanelLinks {
    std::function<bool()> artistAllStations;
    std::function<bool()> trackAllStations;
};
void RegisterRecordPanel(const RecordPanelLinks& links);
bool SaveOnAllStations(int16_t kind);

}  // namespace Lib_Records

namespace Lib_MusicStory {

// Each command answers its cancel flag: true when the user cancelled, a check refused, or the
// save did not go through (the failing call has told the user).

// Starts a fresh record of the kind, after offering to save pending changes.
bool CommandButton_01_Creer(int16_t base, int16_t station, int16_t kind);
// Saves the record of the kind (0 or 1; other kinds do nothing).
bool CommandButton_01_Sauvegarder(int16_t base, int16_t station, int16_t kind);
// Checks the record, shows the please-wait window and saves it on the chosen stations. A record
// whose save fails keeps its edits, its change flag and its sheet as they are.
bool CommandButton_01_Sauvegarder_01_Action(int16_t base, int16_t station, int16_t kind);
// Turns the record into an unsaved copy of itself once the user agrees.
bool CommandButton_01_Dupliquer(int16_t base, int16_t station, int16_t kind);
void CommandButton_01_Dupliquer_01_Action(int16_t base, int16_t station, int16_t kind);

// The code (untrimmed) and the name of the record of the kind; another kind leaves both.
void DetermineIdLib(int16_t kind, QString& id, QString& label);
// The change flag of the record of the kind; another kind leaves it.
void DetermineChanged(int16_t kind, bool& changed);

}  // namespace Lib_MusicStory
