// The artist detail driver: for the artist selected in the search results and the detail tab on
// display, asks the tab's pages through the relay (or takes them from their cache files), has
// each read by the tab's reader and fills the tab's grid, then clicks the grid's first row.
#pragma once

#include "musicstory/ms_page_view.h"

namespace Lib_MusicStory {

// Lib_MusicStory.MSMain, on the page's detail tabs.
void MSMain(MsPageView& page);

}  // namespace Lib_MusicStory
