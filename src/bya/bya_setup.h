// What the main window's start-up asks of the Bya client before the Bya tab is used: the state of
// the Bya buttons and of the connection.
#pragma once

namespace Lib_Bya {

// Enables (true) or disables (false) the Bya buttons but the connect button and shows or hides
// the time and page labels; false also forgets the connection state.
void EtatBouton(bool state);

}  // namespace Lib_Bya
