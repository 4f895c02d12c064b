// What the main window's start-up asks of the record property sheets and the station music
// records: a cleared artist edit record, the sheets' look, the artist sheet and the artist trees.
#pragma once

#include <cstdint>

namespace Lib_PropertyGrid {

// Index 0 clears the artist edit record; the first argument is not used.
void InitStructureData(int16_t unused, int16_t index);
// Gives the property grids of the index their common look; the first argument is not used.
void InitPropertyGrid(int16_t unused, int16_t index);
// Fills the artist sheet from the artist edit record.
void InitGeneralPropertyGridMuSique_02_Artiste();

}  // namespace Lib_PropertyGrid

namespace Lib_Records {

// Clears and styles the artist and title trees and adds their letter nodes.
void InitGeneralMSTV();

}  // namespace Lib_Records
