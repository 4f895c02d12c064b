// Unsaved edits of the artist and the track being edited, when something would drop them: a pick
// of another record and the user's quit ask first; a stop of the program, which nobody answers,
// saves those whose checks let them be saved and says in the log what became of each, and why.
// What is still typed in a sheet's editor is an edit too.
#pragma once

#include <QStringList>
#include <cstdint>

namespace Lib_Records {

class RecordView;

// "Voulez-vous enregistrer les modifications ?" for the record of the kind (0 artist, 1 track)
// when it has unsaved edits: true when the caller may go on (nothing to save, saved, or let go by
// the user), false on Cancel or when the save was refused or failed. A stop answers it by saving.
bool LeaveEditedRecord(RecordView& view, int16_t base, int16_t station, int16_t kind);

// A stop: the unsaved edits of each record are saved, without a box, when its checks pass; each
// record with edits is logged saved or left, and why. Returns, for a box, each record left: its
// kind and name in French, and why it was left.
QStringList SaveEditedRecordsForStop(RecordView& view, int16_t base, int16_t station);

}  // namespace Lib_Records
