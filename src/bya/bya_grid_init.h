// Lays out one sheet of a Bya grid (the result grid or the selection grid) with the 28 columns of
// bya_grid_layout.h: at start-up, for each new result page and whenever the Bya page is laid out.
#pragma once

#include <cstdint>

#include "platform/grid/spread_grid.h"

namespace Lib_Tableur {

// Makes sheet the grid's working sheet and sets its columns. reset also gives the sheet the Bya
// look and the table's widths, empties its rows and hides the file columns 20 to 28; fit shares
// the free width between the album and title columns. A sheet the grid does not have is reported
// and left alone, so that a reset never empties another page.
void InitGeneralTableurBya(Grid::SpreadGrid& grid, int16_t sheet, bool reset, bool fit);

}  // namespace Lib_Tableur
