// Placeholder bodies, replaced by the artist save.
#include "records/artist_save.h"

namespace Lib_MusicStory {

ArtistSaveResult CommandButton_01_Sauvegarder_01_Action_02_Artiste(int16_t, int16_t, int16_t,
                                                                   QString&, QString&, int16_t&,
                                                                   int16_t&) {
    return ArtistSaveResult::Failed;
}

void CommandButton_01_Sauvegarder_01_Action_02_Artiste_Duplication(int16_t, int16_t, int16_t,
                                                                   QString&, QString&, int16_t&,
                                                                   int16_t&) {}

}  // namespace Lib_MusicStory
