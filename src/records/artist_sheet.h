// The artist sheet of the Music Story tab: the artist edit record shown as categories of lines,
// rebuilt whole each time the record is loaded, cleared, saved or duplicated.
#pragma once

#include <cstdint>

struct ArtistEditData;
namespace PropertyGrid {
class Grid;
}

namespace Lib_Records {
class RecordView;
}

namespace Lib_PropertyGrid {

// Index 0 clears ArtistEditBuffer; other record kinds have no clearing step.
void InitStructureData(int16_t unused, int16_t index);
// Rebuilds the view's artist sheet from ArtistEditBuffer on the music records' station.
void InitGeneralPropertyGridMuSique_02_Artiste(Lib_Records::RecordView& view);
// The rebuild of one grid; writes the record's picture and note paths and, when the play count is
// not valid, a play count of 0.
void BuildArtistSheet(PropertyGrid::Grid& grid, ArtistEditData& artist, int16_t base,
                      int16_t station);

}  // namespace Lib_PropertyGrid
