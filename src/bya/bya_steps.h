// The steps of the Bya client that the timer and the download button hand over to: the
// pre-listening position, the export to the production program and the sound download. For now
// each only leaves its trace.
#pragma once

namespace Lib_Bya {

// Every tick, first: the pre-listening player's position and its end.
void PreListenStep();
// Every tick of an open session, last: the detail, cover and news of the title being exported.
void ExportStep();
// "Télécharger": the sound of the current title.
void SoundDownload();

}  // namespace Lib_Bya
