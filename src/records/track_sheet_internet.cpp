#include "records/track_sheet.h"

namespace Lib_PropertyGrid {

void AddTrackInternetCategories(TrackSheetBuild& /*build*/) {}

}  // namespace Lib_PropertyGrid
