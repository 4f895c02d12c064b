// What the Music Story drivers and picture displays work on: the page that shows them, handed to
// each call. The page owns every control named here; the drivers fill, blank and enable them and
// ask the page's own click handlers to open a row, as the user's click would.
#pragma once

class QProgressBar;
class QTabWidget;
namespace Grid {
class SpreadGrid;
}
namespace Net {
class Downloader;
}

namespace Lib_MusicStory {

class MsPagePane;
class RelayClient;
enum class ArtistPane;

class MsPageView {
public:
    // The relay client the page's requests go through.
    virtual RelayClient& Relay() = 0;
    // The bar while a load runs: every button but "Stopper" held, and back.
    virtual void HoldBar(bool running) = 0;

    // SftTabsMSDetail(0), its grid of each tab, the pane blanked with a tab.
    virtual QTabWidget* DetailTabs() = 0;
    virtual Grid::SpreadGrid* DetailGrid(int tab) = 0;
    virtual MsPagePane* DetailPane(ArtistPane which) = 0;
    // Frm_Main.SpreadMSDetailClick: the click on an artist detail grid's cell.
    virtual void SpreadMSDetailClick(int tab, int col, int row) = 0;

    // SftTabsMSAlbums, its grid of each tab and the review pane.
    virtual QTabWidget* AlbumTabs() = 0;
    virtual Grid::SpreadGrid* AlbumGrid(int tab) = 0;
    virtual MsPagePane* AlbumPressPane() = 0;
    // Frm_Main.fpSpreadMSDetailAlbum_Click: the click on an album grid's cell.
    virtual void fpSpreadMSDetailAlbum_Click(int tab, int col, int row) = 0;

    // The pictures' downloader (clDownLoader) and the progress bar that follows it.
    virtual Net::Downloader* PictureDownloader() = 0;
    virtual QProgressBar* PictureProgress() = 0;

protected:
    ~MsPageView() = default;
};

}  // namespace Lib_MusicStory
