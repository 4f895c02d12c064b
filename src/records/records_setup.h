// What the main window's start-up asks of the record property sheets and the station music
// records: a cleared artist edit record, the sheets' look, the artist sheet and the artist trees.
#pragma once

#include <cstdint>

#include "records/artist_sheet.h"
#include "records/sheet_look.h"

namespace Lib_PropertyGrid {

// Gives the sheets of the index their common look, then colours the record panel; the first
// argument is not used.
void InitPropertyGrid(int16_t unused, int16_t index, const SheetLookTargets& targets);

}  // namespace Lib_PropertyGrid

namespace Lib_Records {

class RecordView;

// Clears and styles the view's artist and title trees and adds their letter nodes
// (music_trees.h).
void InitGeneralMSTV(RecordView& view);

}  // namespace Lib_Records
