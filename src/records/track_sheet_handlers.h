// What the user's edits on the track sheet do: a changed value goes back into the track edit
// record (with the lines its switches show or hide), and the in-place buttons pick artists, codes,
// the exclusion, the weeks and the linked tracks, reset the play count, and open the picture and
// the note.
#pragma once

namespace PropertyGrid {
class Button;
class Item;
}  // namespace PropertyGrid

namespace Lib_Records {

class RecordView;

// A line of the view's track sheet was changed by the user: its value goes into TrackEditBuffer,
// which is marked changed.
void TrackSheet_ValueChanged(RecordView& view, PropertyGrid::Item* item);
// An in-place button of the view's track sheet was pressed: the action of its line or category.
void TrackSheet_InplaceButtonDown(RecordView& view, PropertyGrid::Button* button);

}  // namespace Lib_Records
