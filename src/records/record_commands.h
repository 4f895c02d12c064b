// The create, save and duplicate commands of the Music Story record panel, on the artist (kind 0)
// or the track (kind 1) being edited. The view handed to each gives the sheet rebuilt after it,
// the artist tree a save renames, and the "save on every station" items the save reads.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Records {
class RecordView;
}

namespace Lib_MusicStory {

// Each command answers its cancel flag: true when the user cancelled, a check refused, or the
// save did not go through (the failing call has told the user).

// Starts a fresh record of the kind, after offering to save pending changes.
bool CommandButton_01_Creer(Lib_Records::RecordView& view, int16_t base, int16_t station,
                            int16_t kind);
// Saves the record of the kind (0 or 1; other kinds do nothing).
bool CommandButton_01_Sauvegarder(Lib_Records::RecordView& view, int16_t base, int16_t station,
                                  int16_t kind);
// Checks the record, shows the please-wait window and saves it on the chosen stations: the
// panel's one, or every station when the view's item of the kind is ticked. A record whose save
// fails keeps its edits, its change flag and its sheet as they are; why, when given, gets the
// reason for the log (the check that refused it, the database call that failed).
bool CommandButton_01_Sauvegarder_01_Action(Lib_Records::RecordView& view, int16_t base,
                                            int16_t station, int16_t kind, QString* why = nullptr);
// Turns the record into an unsaved copy of itself once the user agrees.
bool CommandButton_01_Dupliquer(Lib_Records::RecordView& view, int16_t base, int16_t station,
                                int16_t kind);
void CommandButton_01_Dupliquer_01_Action(Lib_Records::RecordView& view, int16_t base,
                                          int16_t station, int16_t kind);

// The message of the first check that refuses a save of the record of the kind as it stands
// ("Vous devez saisir un libellé" ..., or a database call that waits and would refuse every call
// of the save), or an empty text when a save may go ahead.
QString SaveRefusal(int16_t kind);

// What the user is still typing in the sheet of the kind goes to the edit record, as Enter would:
// whatever reads the edit record on the user's behalf calls it first.
void CommitSheetEditor(Lib_Records::RecordView& view, int16_t kind);

// The code (untrimmed) and the name of the record of the kind; another kind leaves both.
void DetermineIdLib(int16_t kind, QString& id, QString& label);
// The change flag of the record of the kind; another kind leaves it.
void DetermineChanged(int16_t kind, bool& changed);

}  // namespace Lib_MusicStory
