// What the main window's start-up asks of the Music Story requests: the state of the Music Story
// buttons before the first connection.
#pragma once

namespace Lib_MusicStory {

// Shows (true) or hides (false) the time label and enables or disables the Music Story buttons
// but the connect button.
void EtatBouton(bool state);

}  // namespace Lib_MusicStory
