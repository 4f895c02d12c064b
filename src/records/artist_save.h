// The save of the edited artist on the stations of a base (its record in the artist file of each
// station, the code of an artist never saved, its picture, the selection dialog's lists and its
// tree node), and the step after a duplicate's first save that copies the source's files.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Records {
class RecordView;
}

namespace Lib_MusicStory {

enum class ArtistSaveResult {
    Ok,
    // Nothing was written (no free code) or a station's read or write failed: the user has been
    // told once, and a new save redoes the work.
    Failed,
};

// Writes ArtistEditBuffer on stations firstStation to lastStation of base (an artist never saved
// goes to every station whatever is asked); the range used is written back and code gets the
// code written (5 characters), and the view's artist tree shows the artist. station and kind are
// not used.
ArtistSaveResult CommandButton_01_Sauvegarder_01_Action_02_Artiste(
    Lib_Records::RecordView& view, int16_t base, int16_t station, int16_t kind, QString& code,
    QString& label, int16_t& firstStation, int16_t& lastStation);

// Runs after the artist save, on ArtistEditBuffer (its Code is the saved one): a duplicate takes
// over its source's picture and note and leaves the duplicate state. Only base is used.
void CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication(int16_t base, int16_t station,
                                                                   int16_t kind, QString& code,
                                                                   QString& label,
                                                                   int16_t& firstStation,
                                                                   int16_t& lastStation);

}  // namespace Lib_MusicStory
