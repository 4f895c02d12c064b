// Lays out the Music Story tab's grids with the column tables of ms_grid_layouts.h: the search
// result and artist detail grids in one call, the album detail grids in the other.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/grid/spread_grid.h"

namespace Lib_Tableur {

// The main window's grid of a control array and item (fpSpreadMSDetail, 3); nullptr while it has
// not been created.
using GridOf = std::function<Grid::SpreadGrid*(const char* control, int index)>;

// Every sheet of fpSpreadMS 0 and 1 and of fpSpreadMSDetail 0 to 8: columns, captions, formats.
// reset (-1) empties the sheets and sets the table's widths; fit (-1) gives each stretch column
// the width the others leave. Flags other than -1 are false. A grid not yet created is reported
// and the others are still laid out.
void InitGeneralTableurMS(const GridOf& gridOf, int16_t reset, int16_t fit);

// The same for fpSpreadMSDetailAlbum 0 to 4.
void InitGeneralTableurMSAlbum(const GridOf& gridOf, int16_t reset, int16_t fit);

}  // namespace Lib_Tableur
