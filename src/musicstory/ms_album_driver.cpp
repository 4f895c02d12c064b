// Lib_MusicStory.MSMain_02_Album: one run of the album detail driver over the table of
// ms_album_tabs.h.
#include "musicstory/ms_album_driver.h"

namespace Lib_MusicStory {

namespace {

AlbumPaneLinks& Pane() {
    static AlbumPaneLinks pane;
    return pane;
}

}  // namespace

void RegisterAlbumPane(AlbumPaneLinks links) {
    Pane() = std::move(links);
}

void MSMain_02_Album(bool& errOut) {
    errOut = false;
}

}  // namespace Lib_MusicStory
