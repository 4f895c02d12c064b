// The album detail driver: for the album selected in the artist's album grid and the album tab
// on display, asks the tab's pages through the relay (or takes them from their cache files), has
// each read by the tab's reader and fills the tab's grid, then runs the tab's own end pass.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <array>
#include <functional>

#include "musicstory/ms_page_pane.h"
#include "platform/grid/spread_grid.h"

namespace Lib_MusicStory {

// The main window's controls the album driver works on, registered by the window.
struct AlbumPaneLinks {
    QPointer<QTabWidget> tabs;                 // SftTabsMSAlbums
    std::array<Grid::SpreadGrid*, 5> grids{};  // fpSpreadMSDetailAlbum, one per tab
    QPointer<MsPagePane> presse;               // the review pane, blanked with its tab
    // Frm_Main.fpSpreadMSDetailAlbum_Click: the click on an album grid's cell.
    std::function<void(int tab, int col, int row)> albumClick;
};
void RegisterAlbumPane(AlbumPaneLinks links);

// Lib_MusicStory.MSMain_02_Album: errOut is set when a page could not be had or read. A call made
// while an album load runs (from an event handled inside it) is refused; the artist driver's own
// load may hold one, as its albums tab opens the first album.
void MSMain_02_Album(bool& errOut);

}  // namespace Lib_MusicStory
