// Placeholder body, replaced by the artist delete.
#include "records/artist_delete.h"

namespace Lib_MusicStory {

ArtistDeleteResult CommandButton_01_Supprimer_01_Action_02_Artiste(int16_t, const QString&,
                                                                   const QString&) {
    return ArtistDeleteResult::Failed;
}

}  // namespace Lib_MusicStory
