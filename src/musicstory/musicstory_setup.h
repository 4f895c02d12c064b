// The state of the Music Story bar's buttons: only "Connecter" while no Music Story connection is
// held, search and stop with the connection clock once connected. The main window registers the
// bar's controls; the start-up, the connect button and the Bya timer set the state.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace Lib_MusicStory {

// The controls EtatBouton works on, as the main window created them: the connection clock and
// the bar's buttons in index order (0 "Connecter", 1 "Rechercher", 2 "Stopper").
struct ButtonBar {
    QPointer<QWidget> LabelTimingMS;
    std::vector<QPointer<QWidget>> CommandButtonCnxMusicStory;
};
void RegisterButtonBar(const ButtonBar& bar);

// Connected (true) or not (false): shows or hides the clock and enables or disables every button
// after the first; the connect button keeps its state. A control no longer there is passed over.
void EtatBouton(bool state);

}  // namespace Lib_MusicStory
