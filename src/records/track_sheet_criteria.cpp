#include "records/track_sheet.h"

namespace Lib_PropertyGrid {

void AddTrackCriteriaCategories(TrackSheetBuild& /*build*/) {}

}  // namespace Lib_PropertyGrid
