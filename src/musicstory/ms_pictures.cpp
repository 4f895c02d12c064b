// The two picture displays of ms_pictures.h.
#include "musicstory/ms_pictures.h"

namespace Lib_MusicStory {

namespace {

PicturePaneLinks& Pane() {
    static PicturePaneLinks pane;
    return pane;
}

}  // namespace

void RegisterPicturePane(PicturePaneLinks links) {
    Pane() = std::move(links);
}

void Afficher_Artiste_06_Image(bool& errOut, bool /*allowDownload*/) {
    errOut = false;
}

void Afficher_Artiste_02_Album_00_Image(bool& errOut, bool /*allowDownload*/) {
    errOut = false;
}

}  // namespace Lib_MusicStory
