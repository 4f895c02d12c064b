// The state of the Music Story bar's buttons: only "Connecter" while no Music Story connection is
// held, search and stop with the connection clock once connected. The page hands over its bar's
// controls; the start-up, the connect button and the Bya timer set the state through the page.
#pragma once

#include <span>

class QWidget;

namespace Lib_MusicStory {

// Connected (true) or not (false): shows or hides the clock (LabelTimingMS) and enables or
// disables every button of the bar (CommandButtonCnxMusicStory, in index order) after the first;
// the connect button keeps its state. A control that is not there is passed over.
void EtatBouton(bool state, QWidget* clock, std::span<QWidget* const> buttons);

}  // namespace Lib_MusicStory
