// The step that follows the save of a duplicated track: the new track takes over its source's
// picture, note and, when asked, sound file and cue points, and the edit record leaves the
// duplicate state.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_MusicStory {

// Runs after the track save with the same base and stations, on TrackEditBuffer (its Code is the
// new track's). station is where the sound is looked up and registered; the recorder records'
// folder index and the cue points are set on firstStation to lastStation. kind, code and label
// are not used.
void CommandButton_01_Sauvegarder_01_Action_01_Morceau_Duplication(int16_t base, int16_t station,
                                                                   int16_t kind, QString& code,
                                                                   QString& label,
                                                                   int16_t& firstStation,
                                                                   int16_t& lastStation);

}  // namespace Lib_MusicStory
