// What the user's edits on the artist sheet do: a changed value goes back into the artist edit
// record (with the label's derived texts, the rules' lines and the picture), and the in-place
// buttons attach Music Story, pick codes and artists, open the note and handle the picture.
#pragma once

#include <cstdint>

namespace PropertyGrid {
class Button;
class Item;
}  // namespace PropertyGrid

namespace Lib_Records {

class RecordView;

// A line of the view's sheet element index was changed by the user. Only element 0, the artist
// sheet, is handled; every other element changes nothing.
void PropertyGridMS_ValueChanged(RecordView& view, int16_t index, PropertyGrid::Item* item);
// An in-place button of sheet element index was pressed; element 0 only, as above.
void PropertyGridMS_InplaceButtonDown(RecordView& view, int16_t index,
                                      PropertyGrid::Button* button);

}  // namespace Lib_Records
