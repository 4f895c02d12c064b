// The Music Story pictures: one picture of the selected artist or album shown in the picture
// column of its detail grid, downloaded first into the work folder when the caller allows it and
// it is not there yet, and copied into the station data folder.
#pragma once

#include "musicstory/ms_page_view.h"

namespace Lib_MusicStory {

// The picture of MsPicturesAnswer's selection for the artist selected in the search results, and
// of MsAlbumPicturesAnswer's for the selected album, in the page's pictures grid of the artist
// (fpSpreadMSDetail(5)) or of the album (fpSpreadMSDetailAlbum(0)). errOut ends false.
void Afficher_Artiste_06_Image(MsPageView& page, bool& errOut, bool allowDownload);
void Afficher_Artiste_02_Album_00_Image(MsPageView& page, bool& errOut, bool allowDownload);

// How long a picture download may stay silent (60000 ms); tests shorten it. Returns the time
// replaced.
int SetPictureTimeOutMs(int ms);

}  // namespace Lib_MusicStory
