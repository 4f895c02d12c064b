// The Music Story pictures: one picture of the selected artist or album shown in the picture
// column of its detail grid, downloaded first into the work folder when the caller allows it and
// it is not there yet, and copied into the station data folder.
#pragma once

#include <QPointer>
#include <QProgressBar>

#include "platform/grid/spread_grid.h"
#include "platform/net/downloader.h"

namespace Lib_MusicStory {

// The main window's controls the pictures use, registered by the window.
struct PicturePaneLinks {
    QPointer<Net::Downloader> downloader;    // clDownLoader
    QPointer<QProgressBar> progress;         // ProgressBarMS
    Grid::SpreadGrid* artistGrid = nullptr;  // fpSpreadMSDetail(5)
    Grid::SpreadGrid* albumGrid = nullptr;   // fpSpreadMSDetailAlbum(0)
};
void RegisterPicturePane(PicturePaneLinks links);

// The picture of MsPicturesAnswer's selection for the artist selected in the search results, and
// of MsAlbumPicturesAnswer's for the selected album. errOut ends false.
void Afficher_Artiste_06_Image(bool& errOut, bool allowDownload);
void Afficher_Artiste_02_Album_00_Image(bool& errOut, bool allowDownload);

// How long a picture download may stay silent (60000 ms); tests shorten it. Returns the time
// replaced.
int SetPictureTimeOutMs(int ms);

}  // namespace Lib_MusicStory
