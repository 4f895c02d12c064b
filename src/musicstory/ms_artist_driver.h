// The artist detail driver: for the artist selected in the search results and the detail tab on
// display, asks the tab's pages through the relay (or takes them from their cache files), has
// each read by the tab's reader and fills the tab's grid, then clicks the grid's first row.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "musicstory/ms_page_pane.h"
#include "platform/grid/spread_grid.h"

namespace Lib_MusicStory {

// The main window's controls the driver works on, registered by the window.
struct ArtistPaneLinks {
    QPointer<QTabWidget> tabs;                     // SftTabsMSDetail(0)
    std::array<Grid::SpreadGrid*, 9> grids{};      // fpSpreadMSDetail, one per tab
    std::array<QWidget*, 3> buttons{};             // the bar: "Connecter", "Rechercher", "Stopper"
    QPointer<MsPagePane> bio, news, informations;  // the panes blanked with their tab
    // Frm_Main.SpreadMSDetailClick: the click on a detail grid's cell.
    std::function<void(int tab, int col, int row)> detailClick;
    // Shows the picture already downloaded for the pictures grid's row (the pictures pass); the
    // selection of MsPicturesAnswer is set from the row before.
    std::function<void(int row)> showPicture;
};
void RegisterArtistPane(ArtistPaneLinks links);

// Lib_MusicStory.MSMain.
void MSMain();

}  // namespace Lib_MusicStory
