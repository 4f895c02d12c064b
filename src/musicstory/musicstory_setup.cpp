// The Music Story start-up entry of musicstory_setup.h; the Music Story bar has no buttons yet.
#include "musicstory/musicstory_setup.h"

namespace Lib_MusicStory {

// Nothing to enable until the Music Story buttons exist.
void EtatBouton(bool /*state*/) {}

}  // namespace Lib_MusicStory
