// The album detail driver: for the album selected in the artist's album grid and the album tab
// on display, asks the tab's pages through the relay (or takes them from their cache files), has
// each read by the tab's reader and fills the tab's grid, then runs the tab's own end pass.
#pragma once

#include "musicstory/ms_page_view.h"

namespace Lib_MusicStory {

// Lib_MusicStory.MSMain_02_Album: errOut is set when a page could not be had or read. A call made
// while an album load runs (from an event handled inside it) is refused; the artist driver's own
// load may hold one, as its albums tab opens the first album.
void MSMain_02_Album(MsPageView& page, bool& errOut);

}  // namespace Lib_MusicStory
