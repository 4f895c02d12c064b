// The delete command of the Music Story record panel: the artist or the track being edited goes
// from every station of the base once the user agrees, unless tracks or clock templates of a
// station still use the artist.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Records {
class RecordView;
}

namespace Lib_MusicStory {

// Deletes the record of Kind (0 artist, 1 track) on every station of NoBase (NoStation is not
// used). Cancel is true when nothing was deleted: nothing edited, the user said no, the artist is
// in use, or the delete failed; the edit record and its sheet then stay as they are. After a
// delete the kind's edit record is a fresh one and the view's sheet of the kind is rebuilt.
void CommandButton_01_Supprimer(Lib_Records::RecordView& view, int16_t NoBase, int16_t NoStation,
                                int16_t Kind, bool& Cancel);

// For Kind 0, whether the artist Id (5 characters) is still used by a track (through its criteria
// or as its main artist) or a clock template of a station: Cancel true, with the user told which.
// A read that fails refuses too, the database call having reported it. Other kinds: false.
void CommandButton_01_Supprimer_00_Verification(int16_t NoBase, int16_t NoStation, int16_t Kind,
                                                const QString& Id, const QString& Lib,
                                                bool& Cancel);

// The delete of the kind's record under the please-wait window; whether it went through.
bool CommandButton_01_Supprimer_01_Action(Lib_Records::RecordView& view, int16_t NoBase,
                                          int16_t NoStation, int16_t Kind);
bool CommandButton_01_Supprimer_01_Action_01_Morceau(int16_t NoBase, const QString& trackCode);

}  // namespace Lib_MusicStory
