#include "records/track_sheet.h"

namespace Lib_PropertyGrid {

void InitGeneralPropertyGridMuSique_01_Morceau() {}
void BuildTrackSheet(TrackSheetBuild& /*build*/) {}

}  // namespace Lib_PropertyGrid
