#include "records/artist_edit_buffer.h"
#include "records/records_setup.h"

namespace Lib_PropertyGrid {

void InitStructureData(int16_t /*unused*/, int16_t index) {
    if (index == 0) Lib_Records::ClearArtist(ArtistEditBuffer);
}

void InitGeneralPropertyGridMuSique_02_Artiste() {}

}  // namespace Lib_PropertyGrid
