// The steps of the Bya client that the timer, the grids and the download button hand over to: the
// pre-listening position and player, the export to the production program and the sound
// download. For now each only leaves its trace.
#pragma once

#include <cstdint>

namespace Lib_Bya {

// Every tick, first: the pre-listening player's position and its end.
void PreListenStep();
// Every tick of an open session, last: the detail, cover and news of the title being exported
// (bya_export.cpp).
void ExportStep();
// "Télécharger": the sound of the current title.
void SoundDownload();
// The pre-listening player: 0 plays ByaSoundFile, 2 stops.
void PreEcouteSon(int16_t action);

}  // namespace Lib_Bya
