// The column layouts of the Music Story tab's grids: the two search result grids, the nine artist
// detail grids and the five album detail grids. The search, the detail drivers, the grid clicks
// and the picture display address the cells by these column numbers, so the tables are their
// contract; InitGeneralTableurMS and InitGeneralTableurMSAlbum apply them.
#pragma once

#include <span>

#include "core/grid_columns.h"

namespace Lib_Tableur {

// The grids InitGeneralTableurMS lays out, in its order: fpSpreadMS 0 and 1 (fpSpreadMS 2 keeps
// the common look and no column layout), then fpSpreadMSDetail 0 to 8, one under each tab of the
// artist detail tab strip.
std::span<const GridColumns::GridSpec> MsGridLayouts();

// The grids InitGeneralTableurMSAlbum lays out, fpSpreadMSDetailAlbum 0 to 4, one under each tab
// of the album tab strip.
std::span<const GridColumns::GridSpec> MsAlbumGridLayouts();

// The item of a control array among the layouts above; nullptr when it has no column layout.
const GridColumns::GridSpec* MsGridLayout(const char* control, int index);

}  // namespace Lib_Tableur
